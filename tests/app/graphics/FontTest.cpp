/*
 * Checks that bitmap fonts load, look up glyphs and write themselves back, then checks the
 * built-in 9x16 font and the font factory. fontItem builds small FNT0 items in memory and fills
 * each glyph from its own code, so one pixel byte shows which glyph a lookup reached. The items
 * pass through a stream into a LoadableFontC, and damaged ones must leave it without glyphs. The
 * last test loads the shared UI resources and so ends by shutting the singletons down.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/framework/ByteOrder.h"
#include "app/framework/UIiStreamC.h"
#include "app/framework/UIoStreamC.h"
#include "app/framework/UiResourcesC.h"
#include "app/framework/UiServices.h"
#include "app/graphics/Ansi16x9FntC.h"
#include "app/graphics/FontFactoryC.h"
#include "app/graphics/LoadableFontC.h"

namespace {
// An FNT0 item whose glyph of code c is filled with the byte (c & 0xFF).
std::vector<std::uint8_t> fontItem(int width, int height, const std::vector<std::uint16_t>& codes, bool dense,
                                   std::uint16_t key = 7)
{
    const std::uint32_t bytes = glyphBytes(width, height);
    std::vector<std::uint8_t> out(56, 0);
    std::memcpy(out.data(), "FNT0", 4);
    // Offset 4 holds the header size, which is also where the records begin, and offset 8 the size
    // of all records: three 8x8 glyphs give 3 * (8 + 2) = 30.
    writeU32BE(out.data() + 4, 56);
    writeU32BE(out.data() + 8, static_cast<std::uint32_t>(codes.size() * (bytes + 2)));
    writeU16BE(out.data() + 12, key);
    std::memcpy(out.data() + 14, "Test font", 9);
    out[44] = static_cast<std::uint8_t>(width);
    out[45] = static_cast<std::uint8_t>(height);
    writeU16BE(out.data() + 46, bytes);
    writeU16BE(out.data() + 48, static_cast<std::uint32_t>(codes.size()));
    writeU16BE(out.data() + 50, dense ? 1 : 0);
    writeU16BE(out.data() + 52, 3);
    for (std::uint16_t code : codes) {
        // Codes go high byte first whatever the host's order, so 8364 (0x20AC) is stored as 0x20,
        // 0xAC.
        out.push_back(static_cast<std::uint8_t>(code >> 8));
        out.push_back(static_cast<std::uint8_t>(code));
        out.insert(out.end(), bytes, static_cast<std::uint8_t>(code & 0xFF));
    }
    return out;
}

std::vector<std::uint8_t> readFile(const std::string& path)
{
    // A file that can't be opened gives an empty vector, which the caller has to check for.
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
} // namespace

TEST(Font, CellOf7x12HasTwoBandGlyphs)
{
    std::vector<std::uint8_t> item = fontItem(7, 12, {65, 66}, true);
    UIiStreamC in(item.data(), static_cast<std::uint32_t>(item.size()));
    LoadableFontC font;
    ASSERT_TRUE(font.deserialize(in));
    // Twelve rows need two bands of eight, so seven columns take 14 bytes, and the code in front
    // makes the record 16.
    EXPECT_EQ(glyphBytes(7, 12), 14u);
    EXPECT_EQ(font.getRecordSize(), 16u);
    EXPECT_EQ(font.getCellSize(), SizeT(7, 12));
    EXPECT_EQ(font.getKey(), 7);
    EXPECT_EQ(font.getAttribute(), 3);
    EXPECT_EQ(font.getName().length(), 9u);
    // Loading must use up the item exactly: 56 + 2 * 16 = 88 bytes.
    EXPECT_EQ(in.getBuffer().getPosition(), static_cast<int>(item.size()));
    const BitmapC* glyph = font.getGlyph(66);
    ASSERT_NE(glyph, nullptr);
    EXPECT_EQ(glyph->getSize(), SizeT(7, 12));
    // Code 66 is in the second record, so tag 1 matches its zero-based index.
    EXPECT_EQ(glyph->getTag(), 1);
    EXPECT_EQ(glyph->getPixels()[13], 66);
}

TEST(Font, SparseAndDenseLookups)
{
    // The codes have gaps, so a glyph's place can't be worked out from the first code; 66 and 8365
    // fall just past codes that exist.
    std::vector<std::uint8_t> sparse = fontItem(8, 8, {32, 65, 8364}, false);
    UIiStreamC a(sparse.data(), static_cast<std::uint32_t>(sparse.size()));
    LoadableFontC s(a);
    EXPECT_TRUE(s.hasGlyph(32));
    EXPECT_TRUE(s.hasGlyph(65));
    EXPECT_FALSE(s.hasGlyph(66));
    EXPECT_TRUE(s.hasGlyph(8364));
    EXPECT_FALSE(s.hasGlyph(8365));
    EXPECT_EQ(s.getFirstChar(), 32);
    EXPECT_EQ(s.getLastChar(), 8364);
    EXPECT_EQ(s.findGlyphData(8364)[0], 8364 & 0xFF);

    std::vector<std::uint16_t> run;
    for (std::uint16_t c = 32; c < 40; ++c)
        run.push_back(c);
    // In an unbroken run the index is simply code - 32. Codes 31 and 40 test one step past each
    // end.
    std::vector<std::uint8_t> dense = fontItem(8, 8, run, true);
    UIiStreamC b(dense.data(), static_cast<std::uint32_t>(dense.size()));
    LoadableFontC d(b);
    EXPECT_EQ(d.getGlyph(32)->getPixels()[0], 32);
    EXPECT_EQ(d.getGlyph(39)->getPixels()[0], 39);
    EXPECT_EQ(d.getGlyph(31), nullptr);
    EXPECT_EQ(d.getGlyph(40), nullptr);
    EXPECT_EQ(d.getCharCount(), 8u);
}

TEST(Font, DamagedItemsGiveNoGlyphs)
{
    const std::vector<std::uint8_t> good = fontItem(8, 8, {32, 33, 34}, true);
    struct CaseT
    {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<CaseT> cases;
    cases.push_back({"truncated records", std::vector<std::uint8_t>(good.begin(), good.end() - 5)});
    cases.push_back({"header only", std::vector<std::uint8_t>(good.begin(), good.begin() + 30)});
    std::vector<std::uint8_t> count = good;
    // 60000 records of 10 bytes would need 600000 bytes, while the size field still says 30.
    writeU16BE(count.data() + 48, 60000);
    cases.push_back({"count beyond records", count});
    std::vector<std::uint8_t> size = good;
    // In 32 bits 56 + 0xFFFFFFF0 wraps to 40, less than the 86 bytes present, so a bound checked
    // by plain addition would let this size through.
    writeU32BE(size.data() + 8, 0xFFFFFFF0u);
    writeU16BE(size.data() + 48, static_cast<std::uint32_t>(0xFFFFFFF0u / 10));
    cases.push_back({"records size beyond item", size});
    std::vector<std::uint8_t> bytes = good;
    writeU16BE(bytes.data() + 46, 200);
    cases.push_back({"bytes per glyph not of the cell", bytes});
    std::vector<std::uint8_t> magic = good;
    magic[3] = '1';
    cases.push_back({"magic", magic});
    for (CaseT& c : cases) {
        UIiStreamC in(c.bytes.data(), static_cast<std::uint32_t>(c.bytes.size()));
        LoadableFontC font;
        EXPECT_FALSE(font.deserialize(in)) << c.what;
        EXPECT_FALSE(font.hasGlyphData()) << c.what;
        EXPECT_EQ(font.getGlyph(33), nullptr) << c.what;
        // A failed load may stop anywhere in the item but not past its end.
        EXPECT_LE(in.getBuffer().getPosition(), static_cast<int>(c.bytes.size()));
    }
}

TEST(Font, SerializeWritesTheItemBackAndGlyphTableSwapsCodes)
{
    const std::vector<std::uint8_t> item = fontItem(9, 16, {48, 49, 300}, false);
    UIiStreamC in(item.data(), static_cast<std::uint32_t>(item.size()));
    LoadableFontC font(in);
    UIoStreamC out;
    out.setMode(UIoStreamC::MODE_BIG_ENDIAN);
    ASSERT_TRUE(font.serialize(out));
    EXPECT_EQ(out.bytes(), std::string(item.begin(), item.end()));

    std::vector<std::uint8_t> swapped = item;
    const std::uint32_t record = glyphBytes(9, 16) + 2;
    // setGlyphTable is given codes low byte first, so 300 goes in as 0x2C, 0x01, while the header
    // stays as it was. The records start at 56, 76 and 96.
    for (int i = 0; i < 3; ++i)
        std::swap(swapped[56 + i * record], swapped[57 + i * record]);
    LoadableFontC copy;
    ASSERT_TRUE(copy.setGlyphTable(swapped.data(), static_cast<std::uint32_t>(swapped.size())));
    swapped.assign(swapped.size(), 0); // the copy owns its records
    EXPECT_EQ(copy.getFirstChar(), 48);
    EXPECT_EQ(copy.getLastChar(), 300);
    ASSERT_NE(copy.getGlyph(300), nullptr);
    EXPECT_EQ(copy.getGlyph(300)->getPixels()[0], 300 & 0xFF);
}

TEST(Font, BuiltinFontCoversTheFirst256Codes)
{
    Ansi16x9FntC* font = Ansi16x9FntC::getInstance();
    EXPECT_EQ(font->getCellSize(), SizeT(9, 16));
    EXPECT_EQ(font->getKey(), 10000);
    EXPECT_EQ(font->getAttribute(), 1);
    EXPECT_EQ(font->getCharCount(), 256u);
    EXPECT_TRUE(font->hasGlyph(255));
    EXPECT_FALSE(font->hasGlyph(256));
    EXPECT_EQ(font->getGlyph(256), nullptr);
    // Counts the set pixels in all 18 bytes of a glyph, nine columns in two bands. The code must
    // be one the font has, since getGlyph gives null for 256.
    auto ink = [&](std::uint16_t c) {
        const BitmapC* g = font->getGlyph(c);
        int bits = 0;
        for (int i = 0; i < 18; ++i)
            bits += __builtin_popcount(g->getPixels()[i]);
        return bits;
    };
    EXPECT_EQ(ink(' '), 0);
    EXPECT_EQ(ink(0), 0);
    EXPECT_GT(ink('A'), 10);
    EXPECT_GT(ink(0xE4), ink('a')); // a with diaeresis has its dots
    EXPECT_NE(ink('O'), ink('I'));
    EXPECT_TRUE(Ansi16x9FntC::isBuiltin(font));
}

TEST(Font, FactoryReadsTheLanguageFontsAndFallsBackToTheBuiltinOne)
{
    std::vector<std::uint8_t> image = readFile(std::string(ORLA_RESOURCE_DIR) + "/Internal Memory/System/Korvex_English.lay");
    ASSERT_FALSE(image.empty());
    loadUiResources(image.data(), static_cast<std::uint32_t>(image.size()));
    FontFactoryC* factory = FontFactoryC::getInstance();
    EXPECT_TRUE(factory->isReady());
    FontC* font = nullptr;
    ASSERT_TRUE(factory->getFont(1, font));
    ASSERT_NE(font, nullptr);
    EXPECT_FALSE(Ansi16x9FntC::isBuiltin(font));
    EXPECT_TRUE(font->hasGlyph('A'));
    EXPECT_TRUE(font->hasGlyph(0xFC)); // u with diaeresis, for German
    EXPECT_NE(font->getGlyph('W'), nullptr);
    delete font;
    // Key 10000 gives the shared built-in font, so it is not deleted like the one before. The
    // unknown key 99 does not fall back to it: the call fails and clears the pointer.
    ASSERT_TRUE(factory->getFont(10000, font));
    EXPECT_TRUE(Ansi16x9FntC::isBuiltin(font));
    EXPECT_FALSE(factory->getFont(99, font));
    EXPECT_EQ(font, nullptr);
    shutdownUiSingletons();
    // Asks for the factory anew instead of using the old pointer after the shutdown; the second
    // shutdown clears up after this call.
    EXPECT_FALSE(FontFactoryC::getInstance()->isReady());
    shutdownUiSingletons();
}
