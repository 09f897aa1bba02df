/*
 * Encodes a language model as a binary image, the counterpart of readLanguage. writeLanguage works
 * from the inside out: it turns dialogs, texts, fonts and information into byte vectors, wraps
 * each group with packageBytes, and wraps those packages once more into the root. Numbers are
 * written high byte first through u8, u16 and u32. An oversized layout or a font that cannot be
 * rasterised stops the work with a reason, and image is assigned only at the end, so a failure
 * leaves it as it was.
 */
#include "tools/laytool/LayWriter.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "tools/laytool/FontRaster.h"

namespace {
void u8(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    out.push_back(static_cast<std::uint8_t>(v));
}

void u16(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}

// u16 drops all but the low 16 bits, so 0x00012345 goes out as 0x0001 and then 0x2345.
void u32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    u16(out, v >> 16);
    u16(out, v);
}

// The type is a parameter because dialogs and pages are written with their fixed types, whatever
// r.type holds. The field order must match what header in the reader expects.
void recordHeader(std::vector<std::uint8_t>& out, const RecordT& r, std::uint16_t type)
{
    u16(out, type);
    u16(out, static_cast<std::uint16_t>(r.adget));
    u16(out, static_cast<std::uint16_t>(r.x));
    u16(out, static_cast<std::uint16_t>(r.y));
    u8(out, r.flag);
}

// Rasterises the font's codes first, then writes a 56-byte header and one record for each code. A
// raster failure returns before out is touched.
bool fontBytes(const FontSpecT& font, const std::string& faceDir, std::vector<std::uint8_t>& out, std::string& error)
{
    const FaceT* face = findFaceByAlias(font.face);
    RasterRequestT request;
    request.facePath = faceDir + "/" + face->file;
    request.pixelSize = font.pixelSize;
    request.cellWidth = font.cellWidth;
    request.cellHeight = font.cellHeight;
    std::map<std::uint32_t, std::vector<std::uint8_t>> glyphs;
    if (!rasteriseGlyphs(request, font.codes, glyphs, error))
        return false;
    // The same rounding that readFont checks: a cell of 8 by 16 takes 16 bytes, so a record with
    // its 2-byte code takes 18, and 95 codes make 1710.
    const std::uint32_t bytesPerGlyph =
        static_cast<std::uint32_t>(font.cellWidth) * static_cast<std::uint32_t>((font.cellHeight - 1) / 8 + 1);
    const std::uint32_t recordsSize = static_cast<std::uint32_t>(font.codes.size()) * (bytesPerGlyph + 2);
    out.clear();
    out.insert(out.end(), {'F', 'N', 'T', '0'});
    // Offset of the first record, which is also the header's size; adding or dropping a header
    // field below means changing this number and the reader's offsets.
    u32(out, 56);
    u32(out, recordsSize);
    u16(out, static_cast<std::uint16_t>(font.key));
    // Short names are padded with zeros, longer ones cut at 20 bytes.
    char name[20] = {};
    std::memcpy(name, font.name.data(), std::min<std::size_t>(font.name.size(), sizeof name));
    out.insert(out.end(), name, name + sizeof name);
    // The unused words carry the recipe: face code and pixel size.
    u16(out, face->code);
    u16(out, static_cast<std::uint32_t>(font.pixelSize));
    u16(out, 0);
    u16(out, 0);
    u16(out, 0);
    u8(out, static_cast<std::uint32_t>(font.cellWidth));
    u8(out, static_cast<std::uint32_t>(font.cellHeight));
    u16(out, bytesPerGlyph);
    u16(out, static_cast<std::uint32_t>(font.codes.size()));
    u16(out, font.dense ? 1 : 0);
    u16(out, font.attribute);
    u16(out, 0);
    // Records follow the order of font.codes, which must rise strictly or readFont refuses the
    // result.
    for (std::uint32_t code : font.codes) {
        u16(out, code);
        // The bitmap has to be exactly bytesPerGlyph long, since the reader finds the next record
        // by that step.
        const std::vector<std::uint8_t>& glyph = glyphs[code];
        out.insert(out.end(), glyph.begin(), glyph.end());
    }
    return true;
}

// The closing zero is part of the item, so even an empty text takes 2 bytes.
std::vector<std::uint8_t> textBytes(const std::u16string& text)
{
    std::vector<std::uint8_t> out;
    for (char16_t u : text)
        u16(out, u);
    u16(out, 0);
    return out;
}
} // namespace

// Writes the records in depth-first order without an end marker or page lengths: a page ends where
// the next page record starts, and the dialog ends with the item.
std::vector<std::uint8_t> layoutBytes(const DialogT& dialog)
{
    std::vector<std::uint8_t> out;
    recordHeader(out, dialog.record, TYPE_DIALOG);
    u16(out, static_cast<std::uint16_t>(dialog.record.styleOrCaption));
    for (const PageT& page : dialog.pages) {
        recordHeader(out, page.record, TYPE_PAGE);
        u16(out, static_cast<std::uint16_t>(page.record.styleOrCaption));
        for (const RecordT& leaf : page.leaves) {
            const WidgetKindT* kind = findKindByType(leaf.type);
            recordHeader(out, leaf, leaf.type);
            u8(out, leaf.enter);
            u8(out, leaf.arrow);
            u8(out, leaf.stay);
            switch (kind->fields) {
            case ClassFieldsT::None:
                break;
            case ClassFieldsT::Width:
                u16(out, leaf.width);
                break;
            case ClassFieldsT::Text:
                u16(out, static_cast<std::uint16_t>(leaf.text));
                break;
            case ClassFieldsT::WidthText:
                u16(out, leaf.width);
                u16(out, static_cast<std::uint16_t>(leaf.text));
                break;
            case ClassFieldsT::TextNumber:
                u16(out, static_cast<std::uint16_t>(leaf.text));
                u8(out, leaf.number);
                break;
            case ClassFieldsT::Softkeys:
                // Stored as the index of the last level, so two levels write 1. A softkeys leaf
                // therefore needs at least one level.
                u16(out, static_cast<std::uint32_t>(leaf.levels.size() - 1));
                for (const auto& level : leaf.levels) {
                    u16(out, static_cast<std::uint32_t>(level.size()));
                    for (const auto& [text, id] : level) {
                        u16(out, static_cast<std::uint16_t>(text));
                        u16(out, static_cast<std::uint16_t>(id));
                    }
                }
                break;
            }
        }
    }
    return out;
}

// Builds header, index and data of one package. Its output can itself be an item of another
// package, which is how the root is made.
std::vector<std::uint8_t> packageBytes(const std::vector<std::pair<std::uint16_t, std::vector<std::uint8_t>>>& items,
                                       const char* name)
{
    // Pointers avoid copying the contents; items outlives them.
    std::vector<std::pair<std::uint16_t, const std::vector<std::uint8_t>*>> sorted;
    for (const auto& [key, bytes] : items)
        sorted.emplace_back(key, &bytes);
    // Keys compare as unsigned, so an id of -1, stored as 65535, comes last. Equal keys keep their
    // given order.
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::uint8_t> index;
    std::vector<std::uint8_t> data;
    for (const auto& [key, bytes] : sorted) {
        u16(index, key);
        // Taken before the item is appended, so items of 10 and 6 bytes get offsets 0 and 10.
        u32(index, static_cast<std::uint32_t>(data.size()));
        // A nested package may outgrow the 16-bit length; it is bounded by
        // its own header, and the length only has to be non-zero.
        u16(index, static_cast<std::uint32_t>(std::min<std::size_t>(bytes->size(), 0xFFFF)));
        data.insert(data.end(), bytes->begin(), bytes->end());
    }
    std::vector<std::uint8_t> out;
    out.insert(out.end(), {'P', 'C', 'K', 'G'});
    u32(out, 0);
    // Names are padded with blanks to 8 characters and cut beyond that; FONTSCOL fills the field
    // exactly.
    char padded[8] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    std::memcpy(padded, name, std::min<std::size_t>(std::strlen(name), sizeof padded));
    out.insert(out.end(), padded, padded + sizeof padded);
    u16(out, 1);
    u16(out, 1); // sorted index
    // Size of this header, counted from PCKG to the zero word after the entry widths.
    u16(out, 40);
    u32(out, static_cast<std::uint32_t>(index.size()));
    u32(out, static_cast<std::uint32_t>(data.size()));
    u16(out, static_cast<std::uint32_t>(sorted.size()));
    // Entry size, then the widths of key, offset and length; readPackage refuses other values.
    out.insert(out.end(), {8, 2, 4, 2});
    u32(out, 0);
    out.insert(out.end(), index.begin(), index.end());
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

bool writeLanguage(const LanguageT& language, const std::string& faceDir, std::vector<std::uint8_t>& image,
                   std::string& error)
{
    using ItemsT = std::vector<std::pair<std::uint16_t, std::vector<std::uint8_t>>>;
    ItemsT layouts;
    for (const auto& [id, dialog] : language.dialogs) {
        layouts.emplace_back(static_cast<std::uint16_t>(id), layoutBytes(dialog));
        // A layout is no package with a header of its own, so a length clipped to 16 bits would
        // cut it short when read.
        if (layouts.back().second.size() > 0xFFFF) {
            error = "layout of dialog " + std::to_string(id) + " exceeds 65535 bytes";
            return false;
        }
    }
    ItemsT texts;
    for (const auto& [id, text] : language.texts)
        texts.emplace_back(static_cast<std::uint16_t>(id), textBytes(text));
    ItemsT mono;
    ItemsT colour;
    for (const FontSpecT& font : language.fonts) {
        std::vector<std::uint8_t> bytes;
        if (!fontBytes(font, faceDir, bytes, error)) {
            // Puts the font's source file and line in front of the raster error, as in
            // notes.txt:12: reason.
            error = font.place.file + ":" + std::to_string(font.place.line) + ": " + error;
            return false;
        }
        (font.display == DisplayT::Mono ? mono : colour).emplace_back(static_cast<std::uint16_t>(font.key), bytes);
    }
    ItemsT info;
    auto text8 = [](const std::string& s) { return std::vector<std::uint8_t>(s.begin(), s.end()); };
    if (language.name)
        info.emplace_back(1, text8(*language.name));
    if (language.firmware)
        info.emplace_back(2, text8(*language.firmware));
    if (language.version)
        info.emplace_back(3, text8(*language.version));
    ItemsT root;
    // The keys are those readLanguage looks up. All five packages are written even when empty, and
    // an empty one is just its 40-byte header; the reader insists on layouts and texts.
    root.emplace_back(1, packageBytes(layouts, "LAYOUTS"));
    root.emplace_back(2, packageBytes(texts, "TEXTS"));
    root.emplace_back(3, packageBytes(mono, "FONTSBW"));
    root.emplace_back(4, packageBytes(colour, "FONTSCOL"));
    root.emplace_back(5, packageBytes(info, "INFO"));
    image = packageBytes(root, "LANGUAGE");
    return true;
}
