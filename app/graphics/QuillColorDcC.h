#pragma once
#include "app/graphics/QuillDcC.h"

// One colour code per pixel. The two variants differ only in where a pixel
// lives in the frame (pixelIndex).
class QELM_API QuillColorDcC : public QuillDcC
{
public:
    int open() override;
    void drawBitmap(const PointT& p, const BitmapC* bitmap) override;
    void plotPixel(const PointT& p, std::int32_t selector) override;
    // Over a backdrop, the region takes the backdrop's pixels where it reaches.
    void restoreRegion(const PointT& p, const SizeT& s) override;

protected:
    // Byte of pixel (x, y), which lies inside the frame.
    virtual std::size_t pixelIndex(std::int32_t x, std::int32_t y) const = 0;

private:
    void drawGlyph(std::int32_t x, std::int32_t y, const BitmapC& glyph);
    void drawFileBitmap(std::int32_t x, std::int32_t y, const BitmapC& bitmap);
    // The backdrop's colour code at the frame position, or otherwise.
    COLOUR_CODE backdropAt(std::int32_t x, std::int32_t y, COLOUR_CODE otherwise) const;
};
