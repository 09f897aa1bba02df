#pragma once
#include "app/graphics/QuillDcC.h"

// One bit per pixel in the first width x height / 8 bytes: bit (x mod 8) of
// byte (x + width * y) / 8, a set bit is ink.
class QELM_API QuillMonoDcC : public QuillDcC
{
public:
    int open() override;
    void drawBitmap(const PointT& p, const BitmapC* bitmap) override;
    void plotPixel(const PointT& p, std::int32_t selector) override;

private:
    void setBit(std::int32_t x, std::int32_t y, bool ink);
    bool getBit(std::int32_t x, std::int32_t y) const;
    void drawGlyph(std::int32_t x, std::int32_t y, const BitmapC& glyph);
    void drawFileBitmap(std::int32_t x, std::int32_t y, const BitmapC& bitmap);
};
