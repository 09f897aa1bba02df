#include "tools/laytool/FontRaster.h"

#include <cstdio>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace {
constexpr std::uint32_t FOLDER_SYMBOL_CODE = 0xA2;

bool isControl(std::uint32_t code)
{
    return code < 0x20 || (code >= 0x7F && code < 0xA0);
}

// The rendered one-bit glyph of a code, or null for codes that stay blank.
const FT_GlyphSlotRec_* render(FT_Face face, std::uint32_t code)
{
    const FT_UInt index = isControl(code) ? 0 : FT_Get_Char_Index(face, code);
    if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0 ||
        face->glyph->bitmap.pixel_mode != FT_PIXEL_MODE_MONO)
        return nullptr;
    return face->glyph;
}

// How far the ink of a set of glyphs reaches: rows above the baseline (the
// tallest accented capital), rows below it (the deepest descender) and the
// widest glyph, each with the code that reaches furthest.
struct InkExtentT
{
    int above = 0;
    int below = 0;
    int width = 0;
    std::uint32_t tallest = 0;
    std::uint32_t deepest = 0;
    std::uint32_t widest = 0;
};

InkExtentT measure(FT_Face face, const std::vector<std::uint32_t>& codes)
{
    InkExtentT extent;
    for (std::uint32_t code : codes) {
        const FT_GlyphSlotRec_* slot = render(face, code);
        if (slot == nullptr || slot->bitmap.rows == 0 || slot->bitmap.width == 0)
            continue;
        const int above = slot->bitmap_top;
        const int below = static_cast<int>(slot->bitmap.rows) - slot->bitmap_top;
        const int width = static_cast<int>(slot->bitmap.width);
        if (above > extent.above) {
            extent.above = above;
            extent.tallest = code;
        }
        if (below > extent.below) {
            extent.below = below;
            extent.deepest = code;
        }
        if (width > extent.width) {
            extent.width = width;
            extent.widest = code;
        }
    }
    return extent;
}

bool fits(const InkExtentT& extent, int w, int h)
{
    return extent.above + extent.below <= h && extent.width <= w;
}

// The instrument's fonts draw a folder at 0xA2 (the cent sign no text of
// the system uses): the file manager marks folders with it. A tab on the
// upper left over an outlined body between the cap line and the baseline.
std::vector<std::uint8_t> folderSymbol(int w, int h, int baseline, int capTop)
{
    const int bands = (h - 1) / 8 + 1;
    std::vector<std::uint8_t> bitmap(static_cast<std::size_t>(w) * bands, 0);
    auto set = [&](int x, int y) {
        if (x >= 0 && x < w && y >= 0 && y < h)
            bitmap[static_cast<std::size_t>((y / 8) * w + x)] |= static_cast<std::uint8_t>(1u << (y % 8));
    };
    const int left = 0;
    const int right = w - 2;
    const int bottom = baseline > 0 && baseline < h ? baseline - 1 : h - 2;
    // The body two thirds of the tallest ink high, the tab one row above it.
    int top = bottom - ((bottom - capTop) * 2) / 3;
    if (top > bottom - 3)
        top = bottom - 3;
    if (top < 1)
        top = 1;
    for (int x = left; x <= right; ++x) {
        set(x, top);
        set(x, bottom);
    }
    for (int y = top; y <= bottom; ++y) {
        set(left, y);
        set(right, y);
    }
    const int tabRight = left + (right - left) / 2;
    for (int x = left; x <= tabRight; ++x)
        set(x, top - 1);
    set(left, top - 1);
    return bitmap;
}

std::string hex(std::uint32_t code)
{
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(code));
    return text;
}
} // namespace

bool rasteriseGlyphs(const RasterRequestT& request, const std::vector<std::uint32_t>& codes,
                     std::map<std::uint32_t, std::vector<std::uint8_t>>& glyphs, std::string& error)
{
    const int w = request.cellWidth;
    const int h = request.cellHeight;
    if (w <= 0 || h <= 0 || w > 255 || h > 255 || request.pixelSize <= 0) {
        error = "cell and pixel size must be positive (cell at most 255 x 255)";
        return false;
    }
    const int bands = (h - 1) / 8 + 1;
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        error = "FreeType could not be initialised";
        return false;
    }
    FT_Face face = nullptr;
    if (FT_New_Face(library, request.facePath.c_str(), 0, &face) != 0) {
        FT_Done_FreeType(library);
        error = "cannot open font face '" + request.facePath + "'";
        return false;
    }
    bool ok = FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(request.pixelSize)) == 0;
    if (!ok)
        error = "face has no size " + std::to_string(request.pixelSize);

    // Every glyph keeps all its ink: a size at which the tallest accented
    // capital and the deepest descender do not both fit the cell is refused
    // (clipping them would turn "Ä" into "A" and "i" into a dotless one).
    InkExtentT extent;
    if (ok) {
        extent = measure(face, codes);
        if (!fits(extent, w, h)) {
            int fitting = 0;
            for (int px = request.pixelSize - 1; px > 0 && fitting == 0; --px)
                if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(px)) == 0 && fits(measure(face, codes), w, h))
                    fitting = px;
            error = "at " + std::to_string(request.pixelSize) + " px the glyphs need " +
                    std::to_string(extent.above + extent.below) + " rows (" + hex(extent.tallest) + " reaches " +
                    std::to_string(extent.above) + " above the baseline, " + hex(extent.deepest) + " " +
                    std::to_string(extent.below) + " below) and " + std::to_string(extent.width) + " columns (" +
                    hex(extent.widest) + "); the cell is " + std::to_string(w) + "x" + std::to_string(h) +
                    (fitting > 0 ? "; the largest size that fits is px=" + std::to_string(fitting) : "");
            ok = false;
        }
    }
    // One baseline for all glyphs; spare rows are shared above and below.
    const int baseline = extent.above + (h - extent.above - extent.below) / 2;

    for (std::uint32_t code : codes) {
        if (!ok)
            break;
        std::vector<std::uint8_t> bitmap(static_cast<std::size_t>(w) * bands, 0);
        if (const FT_GlyphSlotRec_* slot = render(face, code)) {
            const int advance = static_cast<int>((slot->advance.x + 32) >> 6);
            const int width = static_cast<int>(slot->bitmap.width);
            int left = slot->bitmap_left + (w - advance) / 2;
            // A glyph whose ink overhangs its advance is moved into the cell.
            if (left + width > w)
                left = w - width;
            if (left < 0)
                left = 0;
            const int top = baseline - slot->bitmap_top;
            for (unsigned row = 0; row < slot->bitmap.rows; ++row) {
                const unsigned char* line = slot->bitmap.buffer + static_cast<long>(row) * slot->bitmap.pitch;
                for (unsigned col = 0; col < slot->bitmap.width; ++col) {
                    if ((line[col / 8] & (0x80 >> (col % 8))) == 0)
                        continue;
                    const int x = left + static_cast<int>(col);
                    const int y = top + static_cast<int>(row);
                    if (x < 0 || x >= w || y < 0 || y >= h)
                        continue; // cannot happen once the extent fits
                    bitmap[static_cast<std::size_t>((y / 8) * w + x)] |= static_cast<std::uint8_t>(1u << (y % 8));
                }
            }
        }
        glyphs[code] = std::move(bitmap);
    }
    if (ok && glyphs.count(FOLDER_SYMBOL_CODE) != 0)
        glyphs[FOLDER_SYMBOL_CODE] = folderSymbol(w, h, baseline, baseline - extent.above);
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return ok;
}
