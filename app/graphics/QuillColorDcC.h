#pragma once
#include <cstddef>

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
    // Byte of pixel (x, y), which lies inside the frame. A layout is linear
    // in x and in y: the drawing loops step from pixel to pixel by the
    // differences (pixelSteps) rather than asking for every pixel.
    virtual std::size_t pixelIndex(std::int32_t x, std::int32_t y) const = 0;

private:
    // How far a byte lies from the byte of the pixel on its left (right)
    // and of the pixel above it (down).
    void pixelSteps(std::ptrdiff_t& right, std::ptrdiff_t& down) const;
    void drawGlyph(std::int32_t x, std::int32_t y, const BitmapC& glyph);
    void drawFileBitmap(std::int32_t x, std::int32_t y, const BitmapC& bitmap);
    // The backdrop's pixels (8 bits, bottom row first) when one is set and
    // readable, else null.
    const std::uint8_t* backdropPixels(SizeT& size, std::size_t& stride) const;
};
