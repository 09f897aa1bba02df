// Font items come from language files of any origin: reading one, looking up
// glyphs and copying the table must never leave the item.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/framework/UIiStreamC.h"
#include "app/framework/UIoStreamC.h"
#include "app/graphics/LoadableFontC.h"

namespace {
// Volatile, so the compiler must keep the pixel reads that feed it; otherwise the loops could be
// dropped and a bad read never happen.
volatile std::uint32_t g_sink = 0;

void lookAll(LoadableFontC& font)
{
    // Taken from the font's own cell size, so each glyph returned must have this many readable
    // bytes.
    const std::uint32_t bytes = glyphBytes(font.getCellSize().width, font.getCellSize().height);
    // Codes below 512 are all tried, then each 97th: 512, 609, up to 65502. The counter is 32 bits
    // wide because a 16-bit one would wrap before 0x10000.
    for (std::uint32_t c = 0; c < 0x10000; c += (c < 512 ? 1 : 97)) {
        const BitmapC* glyph = font.getGlyph(static_cast<std::uint16_t>(c));
        if (glyph == nullptr)
            continue;
        const std::uint8_t* pixels = glyph->getPixels();
        for (std::uint32_t i = 0; i < bytes; ++i)
            g_sink = g_sink + pixels[i];
    }
    g_sink = g_sink + font.getFirstChar() + font.getLastChar() + font.getCharCount();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::uint8_t> item(data, data + size);
    {
        UIiStreamC stream(item.data(), static_cast<std::uint32_t>(item.size()));
        LoadableFontC font(stream);
        lookAll(font);
        UIoStreamC out;
        out.setMode(UIoStreamC::MODE_BIG_ENDIAN);
        font.serialize(out);
    }
    {
        LoadableFontC copy;
        // The same bytes go in directly as a glyph table, without the stream constructor.
        copy.setGlyphTable(item.data(), static_cast<std::uint32_t>(item.size()));
        lookAll(copy);
    }
    return 0;
}
