/*
 * Keeps a one-bit frame and combines pixels, glyphs and file pictures with it according to the
 * selector. drawBitmap finds the start position and then picks one of two readers, because glyphs
 * are stored in bands of eight rows and file pictures row by row from the bottom. Everything ends
 * in setBit, which does no clipping, so the callers limit the coordinates first.
 */
#include "app/graphics/QuillMonoDcC.h"

#include "app/graphics/BitmapC.h"

int QuillMonoDcC::open()
{
    return openFrame(false);
}

// x and y must lie inside the frame. At width 128, pixel (10, 2) is byte 33, bit 2.
void QuillMonoDcC::setBit(std::int32_t x, std::int32_t y, bool ink)
{
    const std::size_t index = (std::size_t(x) + std::size_t(m_width) * std::size_t(y)) / 8;
    const std::uint8_t mask = std::uint8_t(1u << (x % 8));
    m_frameBuffer[index] = ink ? std::uint8_t(m_frameBuffer[index] | mask) : std::uint8_t(m_frameBuffer[index] & ~mask);
}

bool QuillMonoDcC::getBit(std::int32_t x, std::int32_t y) const
{
    const std::size_t index = (std::size_t(x) + std::size_t(m_width) * std::size_t(y)) / 8;
    return (m_frameBuffer[index] >> (x % 8)) & 1;
}

void QuillMonoDcC::plotPixel(const PointT& p, std::int32_t selector)
{
    if (m_frameBuffer == nullptr || !inFrame(p.x, p.y))
        return;
    // Selector 2 inverts, so plotting the same pixel twice restores it.
    switch (selector) {
    case 1:
    case 3:
    case 5: return;
    case 2: setBit(p.x, p.y, !getBit(p.x, p.y)); return;
    case 4: setBit(p.x, p.y, false); return;
    default: setBit(p.x, p.y, true); return;
    }
}

void QuillMonoDcC::drawBitmap(const PointT& p, const BitmapC* bitmap)
{
    std::int32_t x = 0;
    std::int32_t y = 0;
    if (bitmap == nullptr || !bitmapOrigin(p, x, y))
        return;
    if (bitmap->isLoadedFromFile())
        drawFileBitmap(x, y, *bitmap);
    else
        drawGlyph(x, y, *bitmap);
}

// Expects x and y from bitmapOrigin, inside the frame, so only the right and bottom need cutting.
void QuillMonoDcC::drawGlyph(std::int32_t x, std::int32_t y, const BitmapC& glyph)
{
    const std::uint8_t* bits = glyph.getPixels();
    const SizeT size = glyph.getSize();
    const std::int32_t sel = m_selector;
    if (bits == nullptr || size.width <= 0 || size.height <= 0 || sel < 0 || sel > 5)
        return;
    const std::int32_t cols = size.width < m_width - x ? size.width : m_width - x;
    const std::int32_t rows = size.height < m_height - y ? size.height : m_height - y;
    for (std::int32_t r = 0; r < rows; ++r) {
        // One byte covers eight rows of a column: row 10, column 3 at width 16 is byte 19, bit 2.
        const std::uint8_t* band = bits + std::size_t(r / 8) * std::size_t(size.width);
        for (std::int32_t c = 0; c < cols; ++c) {
            std::uint8_t byte = band[c];
            // Even columns keep the odd rows and odd columns the even rows, a checkerboard counted
            // from the glyph's own corner. Masked pixels are cleared in the frame, not left alone.
            if (sel == 1)
                byte &= c % 2 == 1 ? 0x55 : 0xAA; // the dither pattern
            const bool ink = (byte >> (r % 8)) & 1;
            switch (sel) {
            case 0:
            case 1:
            case 3: setBit(x + c, y + r, ink); break;
            // Only ink is written, so the background stays.
            case 2:
                if (ink)
                    setBit(x + c, y + r, true);
                break;
            default: setBit(x + c, y + r, !ink); break; // 4 and 5: inverse
            }
        }
    }
}

void QuillMonoDcC::drawFileBitmap(std::int32_t x, std::int32_t y, const BitmapC& bitmap)
{
    const std::int32_t sel = m_selector;
    const std::uint8_t* pixels = bitmap.getPixels();
    SizeT size = bitmap.getSize();
    // Selector 4 prefers the second picture, whose size may differ; without one the first is drawn
    // unchanged.
    if (sel == 4 && bitmap.getSecondPixels() != nullptr) {
        pixels = bitmap.getSecondPixels();
        size = bitmap.getSecondSize();
    }
    if (pixels == nullptr || bitmap.getBitsPerPixel() != 1 || sel < 0 || sel > 5 || size.width <= 0 ||
        size.height <= 0)
        return;
    // Rows are padded to 4 bytes: width 32 takes 4 bytes, width 33 takes 8.
    const std::size_t stride = (std::size_t(size.width) + 31) / 32 * 4;
    const std::int32_t cols = size.width < m_width - x ? size.width : m_width - x;
    const std::int32_t rows = size.height < m_height - y ? size.height : m_height - y;
    for (std::int32_t r = 0; r < rows; ++r) {
        // The last stored row is the top one.
        const std::uint8_t* src = pixels + std::size_t(size.height - 1 - r) * stride;
        for (std::int32_t c = 0; c < cols; ++c) {
            // A set source bit is light: it clears the frame bit.
            const bool light = (src[c / 8] >> (7 - c % 8)) & 1;
            const std::int32_t fx = x + c;
            if (sel == 2) {
                if (!light)
                    setBit(fx, y + r, true);
            } else if (sel != 1 || (fx + r) % 2 == 0) {
                setBit(fx, y + r, !light);
            }
        }
    }
}
