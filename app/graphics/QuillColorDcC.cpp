#include "app/graphics/QuillColorDcC.h"

#include "app/graphics/BitmapC.h"

int QuillColorDcC::open()
{
    return openFrame(true);
}

void QuillColorDcC::plotPixel(const PointT& p, std::int32_t selector)
{
    if (m_frameBuffer == nullptr || !inFrame(p.x, p.y))
        return;
    COLOUR_CODE colour;
    switch (selector) {
    case 1:
    case 2: colour = m_colours.c[4]; break;
    case 3:
    case 5: return;
    case 4: colour = m_colours.c[1]; break;
    default: colour = m_colours.c[0]; break;
    }
    m_frameBuffer[pixelIndex(p.x, p.y)] = colour;
}

void QuillColorDcC::restoreRegion(const PointT& p, const SizeT& s)
{
    QuillDcC::restoreRegion(p, s);
    if (m_backdrop == nullptr || m_frameBuffer == nullptr)
        return;
    for (std::int32_t y = p.y; y < p.y + s.height && y < m_height; ++y)
        for (std::int32_t x = p.x; x < p.x + s.width && x < m_width; ++x)
            if (inFrame(x, y))
                m_frameBuffer[pixelIndex(x, y)] = backdropAt(x, y, m_frameBuffer[pixelIndex(x, y)]);
}

void QuillColorDcC::drawBitmap(const PointT& p, const BitmapC* bitmap)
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

void QuillColorDcC::drawGlyph(std::int32_t x, std::int32_t y, const BitmapC& glyph)
{
    const std::uint8_t* bits = glyph.getPixels();
    const SizeT size = glyph.getSize();
    if (bits == nullptr || size.width <= 0 || size.height <= 0)
        return;
    int ink = 0;
    int paper = 0;
    glyphColours(m_selector, ink, paper);
    const std::int32_t cols = size.width < m_width - x ? size.width : m_width - x;
    const std::int32_t rows = size.height < m_height - y ? size.height : m_height - y;
    for (std::int32_t r = 0; r < rows; ++r) {
        const std::uint8_t* band = bits + std::size_t(r / 8) * std::size_t(size.width);
        const int shift = r % 8;
        for (std::int32_t c = 0; c < cols; ++c) {
            const int v = (band[c] >> shift) & 1 ? ink : paper;
            if (v >= 0)
                m_frameBuffer[pixelIndex(x + c, y + r)] = COLOUR_CODE(v);
        }
    }
}

COLOUR_CODE QuillColorDcC::backdropAt(std::int32_t x, std::int32_t y, COLOUR_CODE otherwise) const
{
    const BitmapC* b = m_backdrop;
    if (b == nullptr || !b->isLoadedFromFile() || b->getPixels() == nullptr || b->getBitsPerPixel() != 8)
        return otherwise;
    const SizeT size = b->getSize();
    if (x < 0 || y < 0 || x >= size.width || y >= size.height)
        return otherwise;
    const std::size_t stride = (std::size_t(size.width) + 3) / 4 * 4;
    return b->getPixels()[std::size_t(size.height - 1 - y) * stride + std::size_t(x)];
}

void QuillColorDcC::drawFileBitmap(std::int32_t x, std::int32_t y, const BitmapC& bitmap)
{
    const std::uint8_t* pixels = bitmap.getPixels();
    SizeT size = bitmap.getSize();
    // The "_f" look under the inverse selectors.
    if ((m_selector == 4 || m_selector == 5) && bitmap.getSecondPixels() != nullptr) {
        pixels = bitmap.getSecondPixels();
        size = bitmap.getSecondSize();
    }
    if (pixels == nullptr || bitmap.getBitsPerPixel() != 8 || size.width <= 0 || size.height <= 0)
        return;
    const bool keyed = m_selector == 2 || m_selector == 3 || m_selector == 5;
    const COLOUR_CODE replacement = m_colours.c[5];
    const std::size_t stride = (std::size_t(size.width) + 3) / 4 * 4;
    const std::int32_t cols = size.width < m_width - x ? size.width : m_width - x;
    const std::int32_t rows = size.height < m_height - y ? size.height : m_height - y;
    for (std::int32_t r = 0; r < rows; ++r) {
        // Rows are stored bottom row first.
        const std::uint8_t* src = pixels + std::size_t(size.height - 1 - r) * stride;
        for (std::int32_t c = 0; c < cols; ++c) {
            COLOUR_CODE v = src[c];
            if (v == ColourPaletteC::KEY_COLOUR) {
                if (keyed && replacement == 255)
                    continue;
                v = backdropAt(x + c, y + r, keyed ? replacement : v);
            }
            m_frameBuffer[pixelIndex(x + c, y + r)] = v;
        }
    }
}
