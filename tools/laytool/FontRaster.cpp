#include "tools/laytool/FontRaster.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace {
bool isControl(std::uint32_t code)
{
    return code < 0x20 || (code >= 0x7F && code < 0xA0);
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
    const int ascender = static_cast<int>((face->size->metrics.ascender + 32) >> 6);
    const int descender = static_cast<int>((-face->size->metrics.descender + 32) >> 6);
    // Descenders stay inside the cell; spare rows are shared above and below.
    int baseline = ascender;
    if (ascender + descender > h)
        baseline = h - descender;
    else
        baseline += (h - ascender - descender) / 2;

    for (std::uint32_t code : codes) {
        if (!ok)
            break;
        std::vector<std::uint8_t> bitmap(static_cast<std::size_t>(w) * bands, 0);
        const FT_UInt index = isControl(code) ? 0 : FT_Get_Char_Index(face, code);
        if (index != 0 && FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) == 0 &&
            face->glyph->bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
            const FT_GlyphSlot slot = face->glyph;
            const int advance = static_cast<int>((slot->advance.x + 32) >> 6);
            const int left = slot->bitmap_left + (w - advance) / 2;
            const int top = baseline - slot->bitmap_top;
            for (unsigned row = 0; row < slot->bitmap.rows; ++row) {
                const unsigned char* line = slot->bitmap.buffer + static_cast<long>(row) * slot->bitmap.pitch;
                for (unsigned col = 0; col < slot->bitmap.width; ++col) {
                    if ((line[col / 8] & (0x80 >> (col % 8))) == 0)
                        continue;
                    const int x = left + static_cast<int>(col);
                    const int y = top + static_cast<int>(row);
                    if (x < 0 || x >= w || y < 0 || y >= h)
                        continue;
                    bitmap[static_cast<std::size_t>((y / 8) * w + x)] |= static_cast<std::uint8_t>(1u << (y % 8));
                }
            }
        }
        glyphs[code] = std::move(bitmap);
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return ok;
}
