/*
 * Decodes a bitmap into one colour code per pixel, top row first, whichever way its rows are
 * stored.
 */
#include "SheetPictureC.h"

#include "app/graphics/CDib.h"
#include "app/graphics/ColourPaletteC.h"

bool SheetPictureC::read(const std::uint8_t* bytes, std::size_t size)
{
    CDib dib;
    if (!dib.read(bytes, size))
        return false;
    const SizeT dimensions = dib.getDimensions();
    const int bits = dib.getBitCount();
    if (bits != 1 && bits != 8)
        return false;
    width = dimensions.width;
    height = dimensions.height;
    codes.assign(std::size_t(width) * std::size_t(height), 0);
    // A negative height marks a bitmap stored top row first; otherwise the row index is turned
    // round.
    const bool topDown = dib.getHeight() < 0;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = dib.getImage() + std::size_t(topDown ? y : height - 1 - y) * dib.getRowStride();
        for (int x = 0; x < width; ++x) {
            // In 1-bit rows the leftmost pixel is the highest bit, so x = 10 is bit 5 of byte 1.
            // The colour table is not consulted.
            const std::uint8_t v = bits == 8 ? row[x]
                                   : (row[x / 8] >> (7 - x % 8)) & 1 ? ColourPaletteC::WHITE
                                                                     : ColourPaletteC::BLACK;
            codes[std::size_t(y) * std::size_t(width) + std::size_t(x)] = v;
        }
    }
    return true;
}
