// The fonts as built (the language file's fonts for both displays and the
// built-in font) against the face they come from: no glyph loses ink to its
// cell, all glyphs share one baseline, and characters that differ only by a
// dot or an accent stay apart.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/framework/PackageC.h"
#include "app/framework/UiServices.h"
#include "app/graphics/QuillColorTessmarkDcC.h"
#include "app/graphics/QuillMonoDcC.h"
#include "support/FramePngC.h"
#include "tools/laytool/LayModel.h"

extern const std::uint8_t g_ansi16x9Table[4 + 256 * 18];

namespace {
const std::string FACES = "/usr/share/fonts/truetype/dejavu";

// One built font: its recipe and its glyphs by code.
struct BuiltFontT
{
    std::string name;
    std::string facePath;
    int pixelSize = 0;
    int width = 0;
    int height = 0;
    std::map<std::uint32_t, std::vector<std::uint8_t>> glyphs;

    bool ink(std::uint32_t code, int x, int y) const
    {
        const std::vector<std::uint8_t>& g = glyphs.at(code);
        return (g[static_cast<std::size_t>((y / 8) * width + x)] >> (y % 8)) & 1;
    }
    int inkCount(std::uint32_t code) const
    {
        int n = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                n += ink(code, x, y) ? 1 : 0;
        return n;
    }
    // The first row with ink, -1 for a blank glyph.
    int topRow(std::uint32_t code) const
    {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (ink(code, x, y))
                    return y;
        return -1;
    }
};

std::uint16_t be16(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>(p[0] << 8 | p[1]);
}

std::vector<BuiltFontT> languageFonts(std::vector<std::uint8_t>& image)
{
    std::vector<BuiltFontT> fonts;
    PackageC root;
    if (root.attach(image.data(), static_cast<std::uint32_t>(image.size())) != 0)
        return fonts;
    for (std::uint16_t display : {3, 4}) {
        PackageC package;
        if (package.attachItem(root, display) != 0)
            continue;
        for (std::uint16_t i = 0; i < package.getCount(); ++i) {
            std::uint16_t key = 0;
            std::uint8_t* data = nullptr;
            std::uint32_t length = 0;
            package.getPackageItem(i, key, data, length);
            if (data == nullptr || length < 56)
                continue;
            BuiltFontT font;
            font.name = std::string(display == 3 ? "mono " : "colour ") + std::to_string(key);
            const FaceT* face = findFaceByCode(be16(data + 34));
            font.facePath = face != nullptr ? FACES + "/" + face->file : "";
            font.pixelSize = be16(data + 36);
            font.width = data[44];
            font.height = data[45];
            const std::uint32_t bytes = be16(data + 46);
            const std::uint32_t count = be16(data + 48);
            if (56 + count * (bytes + 2) > length)
                continue;
            for (std::uint32_t n = 0; n < count; ++n) {
                const std::uint8_t* record = data + 56 + n * (bytes + 2);
                font.glyphs[be16(record)] = std::vector<std::uint8_t>(record + 2, record + 2 + bytes);
            }
            fonts.push_back(std::move(font));
        }
    }
    return fonts;
}

BuiltFontT builtinFont()
{
    BuiltFontT font;
    font.name = "built-in";
    font.facePath = ORLA_BUILTIN_FONT_FACE;
    font.pixelSize = ORLA_BUILTIN_FONT_PX;
    font.width = 9;
    font.height = 16;
    for (std::uint32_t code = 0; code < 256; ++code) {
        const std::uint8_t* glyph = g_ansi16x9Table + 4 + code * 18;
        font.glyphs[code] = std::vector<std::uint8_t>(glyph, glyph + 18);
    }
    return font;
}

// The face's own one-bit rendering of a code at the font's size.
class FaceC
{
public:
    explicit FaceC(const BuiltFontT& font)
    {
        m_ok = FT_Init_FreeType(&m_library) == 0 && FT_New_Face(m_library, font.facePath.c_str(), 0, &m_face) == 0 &&
               FT_Set_Pixel_Sizes(m_face, 0, static_cast<FT_UInt>(font.pixelSize)) == 0;
    }
    ~FaceC()
    {
        if (m_face != nullptr)
            FT_Done_Face(m_face);
        if (m_library != nullptr)
            FT_Done_FreeType(m_library);
    }
    bool ok() const { return m_ok; }

    // Ink pixels and the inked rows above the baseline; false when the face draws
    // nothing for the code (control codes and codes it lacks).
    bool render(std::uint32_t code, int& ink, int& above)
    {
        if (code < 0x20 || (code >= 0x7F && code < 0xA0))
            return false;
        const FT_UInt index = FT_Get_Char_Index(m_face, code);
        if (index == 0 || FT_Load_Glyph(m_face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0)
            return false;
        const FT_Bitmap& b = m_face->glyph->bitmap;
        ink = 0;
        int firstRow = -1;
        for (unsigned r = 0; r < b.rows; ++r)
            for (unsigned c = 0; c < b.width; ++c) {
                const int bit = (b.buffer[r * static_cast<unsigned>(b.pitch) + c / 8] >> (7 - c % 8)) & 1;
                ink += bit;
                if (bit != 0 && firstRow < 0)
                    firstRow = static_cast<int>(r);
            }
        // The rendering may start with blank rows: count from the first inked one.
        above = m_face->glyph->bitmap_top - firstRow;
        return ink > 0;
    }

private:
    FT_Library m_library = nullptr;
    FT_Face m_face = nullptr;
    bool m_ok = false;
};

void checkFont(const BuiltFontT& font)
{
    SCOPED_TRACE(font.name + " " + std::to_string(font.width) + "x" + std::to_string(font.height) + " at " +
                 std::to_string(font.pixelSize) + " px");
    FaceC face(font);
    ASSERT_TRUE(face.ok()) << font.facePath;
    int baseline = -1;
    for (const auto& [code, glyph] : font.glyphs) {
        // 0xA2 is the folder symbol the tool draws itself, not the face's.
        if (code == 0xA2) {
            EXPECT_GT(font.inkCount(code), 0) << "the folder symbol";
            continue;
        }
        int ink = 0;
        int above = 0;
        if (!face.render(code, ink, above)) {
            EXPECT_EQ(font.inkCount(code), 0) << "U+" << std::hex << code;
            continue;
        }
        // Every pixel the face inks is in the cell: nothing cut off at the
        // top (dots, accents, the hook of "f") or at the bottom.
        EXPECT_EQ(font.inkCount(code), ink) << "U+" << std::hex << code;
        // One baseline: the first inked row lies as far above it as the face says.
        const int row = font.topRow(code);
        if (baseline < 0)
            baseline = row + above;
        EXPECT_EQ(row + above, baseline) << "U+" << std::hex << code;
    }
    // Characters that differ only by a dot or an accent stay apart.
    const std::pair<std::uint32_t, std::uint32_t> pairs[] = {
        {'A', 0xC4}, {'U', 0xDC}, {'O', 0xD6}, {'a', 0xE4}, {'o', 0xF6}, {'u', 0xFC}, {'f', 't'}, {'i', 'l'},
    };
    for (const auto& [plain, marked] : pairs)
        EXPECT_NE(font.glyphs.at(plain), font.glyphs.at(marked)) << plain << " and " << marked;
    // "i" and "j" keep their dots: more ink than the dotless letters of the face.
    for (const auto& [dotted, dotless] : {std::pair<std::uint32_t, std::uint32_t>{'i', 0x131}, {'j', 0x237}}) {
        int ink = 0;
        int above = 0;
        ASSERT_TRUE(face.render(dotless, ink, above));
        EXPECT_GT(font.inkCount(dotted), ink) << static_cast<char>(dotted) << " lost its dot";
    }
}

// With ORLA_FONT_SHEET set to a folder, each font is also written there as a
// contact sheet (16 glyphs a row, codes ascending) to be looked at.
void writeSheet(const BuiltFontT& font, const std::string& file)
{
    const char* folder = std::getenv("ORLA_FONT_SHEET");
    if (folder == nullptr || folder[0] == 0)
        return;
    constexpr int COLUMNS = 16;
    constexpr int GAP = 2;
    const int rows = static_cast<int>((font.glyphs.size() + COLUMNS - 1) / COLUMNS);
    const int w = COLUMNS * (font.width + GAP) + GAP;
    const int h = rows * (font.height + GAP) + GAP;
    std::vector<std::uint8_t> codes(static_cast<std::size_t>(w) * h, 209); // grey between the cells
    int n = 0;
    for (const auto& entry : font.glyphs) {
        const int x0 = GAP + (n % COLUMNS) * (font.width + GAP);
        const int y0 = GAP + (n / COLUMNS) * (font.height + GAP);
        for (int y = 0; y < font.height; ++y)
            for (int x = 0; x < font.width; ++x)
                codes[static_cast<std::size_t>(y0 + y) * w + x0 + x] = font.ink(entry.first, x, y) ? 0 : 254;
        ++n;
    }
    EXPECT_TRUE(FramePngC::write(std::string(folder) + "/" + file, codes.data(), w, h));
}

std::vector<std::uint8_t> readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
} // namespace

TEST(FontInk, EveryBuiltFontKeepsAllInkOfItsFace)
{
    for (const char* language : {"English", "Deutsch"}) {
        SCOPED_TRACE(language);
        std::vector<std::uint8_t> image =
            readFile(std::string(ORLA_RESOURCE_DIR) + "/Internal Memory/System/Korvex_" + language + ".lay");
        ASSERT_FALSE(image.empty());
        const std::vector<BuiltFontT> fonts = languageFonts(image);
        ASSERT_EQ(fonts.size(), 4u) << "two fonts for each display";
        for (const BuiltFontT& font : fonts) {
            checkFont(font);
            std::string file = std::string(language) + "-" + font.name + ".png";
            std::replace(file.begin(), file.end(), ' ', '-');
            writeSheet(font, file);
        }
    }
    checkFont(builtinFont());
    writeSheet(builtinFont(), "builtin.png");
}

TEST(FontInk, TheDefaultFontOfEachDisplayIsTheSmallestOne)
{
    // The display context takes as default the smallest font that has every
    // character of its sample text: the 12-row font on the monochrome
    // display, the 14-row one on the colour display (resources/lang/common/fonts.txt).
    std::vector<std::uint8_t> image = readFile(std::string(ORLA_RESOURCE_DIR) + "/Internal Memory/System/Korvex_English.lay");
    ASSERT_FALSE(image.empty());
    for (const bool colour : {false, true}) {
        setColourDisplayQuery(colour ? +[] { return true; } : +[] { return false; });
        loadUiResources(image.data(), static_cast<std::uint32_t>(image.size()));
        std::unique_ptr<DisplayContextC> dc;
        if (colour)
            dc = std::make_unique<QuillColorTessmarkDcC>();
        else
            dc = std::make_unique<QuillMonoDcC>();
        ASSERT_EQ(dc->open(), 0);
        EXPECT_EQ(dc->getCharSize(), colour ? SizeT(8, 14) : SizeT(7, 12));
    }
    shutdownUiSingletons();
    setColourDisplayQuery(nullptr);
}
