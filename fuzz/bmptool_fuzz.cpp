// bmptool reads the pixel sources of resources/bitmaps (text anyone edits)
// and, for its contact sheet, the .bmp files of a folder. A source is read or
// refused naming its line, and the pictures written from it read back with
// the very codes of its pixels; any .bmp is read within bounds or refused.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/graphics/ColourPaletteC.h"
#include "tools/bmptool/PixSourceC.h"
#include "tools/bmptool/SheetPictureC.h"

namespace
{
// The picture written must read back as the source's pixels.
void readBack(const PixSourceC& pix, const std::vector<std::uint8_t>& bmp, bool monochrome)
{
    SheetPictureC picture;
    if (!picture.read(bmp.data(), bmp.size()) || picture.width != pix.width() || picture.height != pix.height())
        __builtin_trap();
    for (int y = 0; y < pix.height(); ++y)
        for (int x = 0; x < pix.width(); ++x)
        {
            const std::uint8_t expected = !monochrome        ? pix.code(x, y)
                                          : pix.isInk(x, y) ? ColourPaletteC::BLACK
                                                            : ColourPaletteC::WHITE;
            if (picture.codes[std::size_t(y) * std::size_t(pix.width()) + std::size_t(x)] != expected)
                __builtin_trap();
        }
}
} // namespace

// Input: the first byte's low bit picks a pixel source (0) or a .bmp (1);
// the rest is its content.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    if ((data[0] & 1) != 0)
    {
        SheetPictureC picture;
        picture.read(data + 1, size - 1);
        return 0;
    }
    PixSourceC pix;
    std::string error;
    if (!pix.parse(std::string(reinterpret_cast<const char*>(data) + 1, size - 1), error))
    {
        if (error.empty())
            __builtin_trap();
        return 0;
    }
    std::vector<std::uint8_t> bytes;
    if (!pix.colourBmp(bytes))
        __builtin_trap();
    readBack(pix, bytes, false);
    if (!pix.monochromeBmp(bytes))
        __builtin_trap();
    readBack(pix, bytes, true);
    return 0;
}
