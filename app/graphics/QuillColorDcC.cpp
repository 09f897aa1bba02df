#include "app/graphics/QuillColorDcC.h"

#include <algorithm>
#include <cstring>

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

void QuillColorDcC::pixelSteps(std::ptrdiff_t& right, std::ptrdiff_t& down) const
{
    const auto origin = static_cast<std::ptrdiff_t>(pixelIndex(0, 0));
    right = static_cast<std::ptrdiff_t>(pixelIndex(1, 0)) - origin;
    down = static_cast<std::ptrdiff_t>(pixelIndex(0, 1)) - origin;
}

const std::uint8_t* QuillColorDcC::backdropPixels(SizeT& size, std::size_t& stride) const
{
    const BitmapC* b = m_backdrop;
    if (b == nullptr || !b->isLoadedFromFile() || b->getPixels() == nullptr || b->getBitsPerPixel() != 8)
        return nullptr;
    size = b->getSize();
    stride = (std::size_t(size.width) + 3) / 4 * 4;
    return b->getPixels();
}

void QuillColorDcC::restoreRegion(const PointT& p, const SizeT& s)
{
    QuillDcC::restoreRegion(p, s);
    if (m_frameBuffer == nullptr)
        return;
    SizeT size;
    std::size_t stride = 0;
    const std::uint8_t* backdrop = backdropPixels(size, stride);
    if (backdrop == nullptr)
        return;
    // Where the region, the frame and the backdrop meet; the rest of the
    // region keeps what the back buffer gave it.
    const std::int64_t x0 = p.x < 0 ? 0 : p.x;
    const std::int64_t y0 = p.y < 0 ? 0 : p.y;
    const std::int64_t x1 = std::min<std::int64_t>({std::int64_t(p.x) + s.width, m_width, size.width});
    const std::int64_t y1 = std::min<std::int64_t>({std::int64_t(p.y) + s.height, m_height, size.height});
    if (x0 >= x1 || y0 >= y1)
        return;
    std::ptrdiff_t right = 0;
    std::ptrdiff_t down = 0;
    pixelSteps(right, down);
    for (std::int64_t y = y0; y < y1; ++y) {
        const std::uint8_t* src = backdrop + std::size_t(size.height - 1 - y) * stride;
        std::uint8_t* out = m_frameBuffer + pixelIndex(std::int32_t(x0), std::int32_t(y));
        if (right == 1) {
            std::copy(src + x0, src + x1, out);
            continue;
        }
        for (std::int64_t x = x0; x < x1; ++x, out += right)
            *out = src[x];
    }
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
    if (ink < 0 && paper < 0)
        return;
    const std::int32_t cols = size.width < m_width - x ? size.width : m_width - x;
    const std::int32_t rows = size.height < m_height - y ? size.height : m_height - y;
    std::ptrdiff_t right = 0;
    std::ptrdiff_t down = 0;
    pixelSteps(right, down);
    std::uint8_t* rowStart = m_frameBuffer + pixelIndex(x, y);
    for (std::int32_t r = 0; r < rows; ++r, rowStart += down) {
        // Eight rows share a band of bytes, one bit each. The row's bit is
        // tested by a byte mask, so a row's run stays in byte lanes.
        const std::uint8_t* band = bits + std::size_t(r / 8) * std::size_t(size.width);
        const auto bit = std::uint8_t(1u << (r % 8));
        std::uint8_t* out = rowStart;
        if (ink >= 0 && paper >= 0) {
            const auto inkCode = COLOUR_CODE(ink);
            const auto paperCode = COLOUR_CODE(paper);
            // Row by row frames take a glyph row as one run.
            if (right == 1) {
                for (std::int32_t c = 0; c < cols; ++c)
                    out[c] = (band[c] & bit) != 0 ? inkCode : paperCode;
            } else {
                for (std::int32_t c = 0; c < cols; ++c, out += right)
                    *out = (band[c] & bit) != 0 ? inkCode : paperCode;
            }
        } else {
            // One of the two leaves its pixels as they are.
            const bool set = ink >= 0;
            const auto code = COLOUR_CODE(ink >= 0 ? ink : paper);
            if (right == 1) {
                // Written back as read where the colour is left out: a
                // blend keeps the run in byte lanes.
                for (std::int32_t c = 0; c < cols; ++c)
                    out[c] = ((band[c] & bit) != 0) == set ? code : out[c];
            } else {
                for (std::int32_t c = 0; c < cols; ++c, out += right)
                    if (((band[c] & bit) != 0) == set)
                        *out = code;
            }
        }
    }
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
    // The key colour shows the backdrop where one lies under the pixel;
    // elsewhere it stays, or becomes the replacement when keyed.
    SizeT backdropSize;
    std::size_t backdropStride = 0;
    const std::uint8_t* backdrop = backdropPixels(backdropSize, backdropStride);
    const std::size_t stride = (std::size_t(size.width) + 3) / 4 * 4;
    const std::int32_t cols = size.width < m_width - x ? size.width : m_width - x;
    const std::int32_t rows = size.height < m_height - y ? size.height : m_height - y;
    std::ptrdiff_t right = 0;
    std::ptrdiff_t down = 0;
    pixelSteps(right, down);
    std::uint8_t* rowStart = m_frameBuffer + pixelIndex(x, y);
    for (std::int32_t r = 0; r < rows; ++r, rowStart += down) {
        // Rows are stored bottom row first.
        const std::uint8_t* src = pixels + std::size_t(size.height - 1 - r) * stride;
        const std::int32_t fy = y + r;
        const std::uint8_t* backdropRow =
            backdrop != nullptr && fy < backdropSize.height ? backdrop + std::size_t(backdropSize.height - 1 - fy) * backdropStride
                                                            : nullptr;
        std::uint8_t* out = rowStart;
        // A row without the key colour is a plain run.
        if (right == 1 && std::memchr(src, ColourPaletteC::KEY_COLOUR, std::size_t(cols)) == nullptr) {
            std::copy(src, src + cols, out);
            continue;
        }
        // Without a backdrop under the row the key colour has one stand-in,
        // or leaves the pixel: a blend keeps the run in byte lanes.
        if (right == 1 && backdropRow == nullptr) {
            const COLOUR_CODE key = ColourPaletteC::KEY_COLOUR;
            if (keyed && replacement == 255) {
                for (std::int32_t c = 0; c < cols; ++c)
                    out[c] = src[c] != key ? src[c] : out[c];
            } else {
                const COLOUR_CODE standIn = keyed ? replacement : key;
                for (std::int32_t c = 0; c < cols; ++c)
                    out[c] = src[c] != key ? src[c] : standIn;
            }
            continue;
        }
        for (std::int32_t c = 0; c < cols; ++c, out += right) {
            COLOUR_CODE v = src[c];
            if (v == ColourPaletteC::KEY_COLOUR) {
                if (keyed && replacement == 255)
                    continue;
                const std::int32_t fx = x + c;
                if (backdropRow != nullptr && fx < backdropSize.width)
                    v = backdropRow[fx];
                else if (keyed)
                    v = replacement;
            }
            *out = v;
        }
    }
}
