/*
 * Decodes a binary language image into the model, refusing malformed input with a reason in error.
 * readLanguage opens the root package, finds the inner packages by key and opens each with
 * readPackage, which yields spans into the image instead of copies. Texts are decoded in place,
 * fonts go through readFont, and dialogs go through readLayout, which walks the records with a
 * CursorT. The first failure ends the read and leaves the model partly filled, so the result
 * counts only when true is returned.
 */
#include "tools/laytool/LayReader.h"

#include <cstring>

namespace {
// A bounded view of one byte range.
struct SpanT
{
    // Points into the caller's image and owns nothing, so a span is good only while that vector
    // stays alive and unchanged.
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
};

// High byte first: the bytes 01 02 give 258. The caller must have checked that both bytes exist.
std::uint16_t be16(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>((p[0] << 8) | p[1]);
}

std::uint32_t be32(const std::uint8_t* p)
{
    return (static_cast<std::uint32_t>(be16(p)) << 16) | be16(p + 2);
}

struct ItemT
{
    std::uint16_t key;
    SpanT span;
};

// The items of a package occupying the start of span. Nested packages are
// bounded by their own header inside the parent's data area.
bool readPackage(SpanT span, const std::string& what, std::vector<ItemT>& items, std::string& error)
{
    // The fixed header is 40 bytes; testing that first lets the fields below be read without
    // further checks.
    if (span.size < 40 || std::memcmp(span.data, "PCKG", 4) != 0) {
        error = what + " is not a package";
        return false;
    }
    const std::uint8_t* h = span.data;
    const std::uint32_t headerSize = be16(h + 20);
    const std::uint32_t indexSize = be32(h + 22);
    const std::uint32_t dataSize = be32(h + 26);
    const std::uint32_t count = be16(h + 30);
    // The loop below steps through entries of exactly 8 bytes (2 + 4 + 2), so another layout of
    // the map cannot be read.
    if (h[32] != 8 || h[33] != 2 || h[34] != 4 || h[35] != 2) {
        error = what + " has map entries other than key 2, offset 4, length 2";
        return false;
    }
    // The sum is made in 64 bits so that huge sizes cannot wrap to a small one. Spare bytes behind
    // the package are accepted, because a nested span may reach to the end of its parent's data.
    if (headerSize < 40 || static_cast<std::uint64_t>(headerSize) + indexSize + dataSize > span.size) {
        error = what + " is larger than the data holding it";
        return false;
    }
    if (static_cast<std::uint64_t>(count) * 8 > indexSize) {
        error = what + " has more entries than its index table holds";
        return false;
    }
    const std::uint8_t* index = h + headerSize;
    const std::uint8_t* data = index + indexSize;
    items.clear();
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint8_t* e = index + 8 * i;
        const std::uint32_t offset = be32(e + 2);
        // Only 16 bits wide in the entry, so it tops out at 65535; this is why a nested package is
        // given all the room to the end of the data and is then bounded by its own header.
        std::uint32_t length = be16(e + 6);
        // Testing offset first keeps the subtraction from wrapping. With 100 bytes of data and
        // offset 90, length 10 passes and 11 is refused.
        if (offset > dataSize || length > dataSize - offset) {
            error = what + " entry " + std::to_string(be16(e)) + " points outside its data";
            return false;
        }
        ItemT item{be16(e), {data + offset, length}};
        // A nested package may be longer than its 16-bit length says.
        if (length >= 4 && std::memcmp(data + offset, "PCKG", 4) == 0)
            item.span.size = dataSize - offset;
        items.push_back(item);
    }
    return true;
}

// The first item with the key wins; span is left untouched when there is none.
bool find(const std::vector<ItemT>& items, std::uint16_t key, SpanT& span)
{
    for (const ItemT& item : items) {
        if (item.key == key) {
            span = item.span;
            return true;
        }
    }
    return false;
}

// A reader of one layout stream that refuses to pass its end.
struct CursorT
{
    SpanT span;
    // Never passes span.size, which keeps left() from wrapping.
    std::size_t at = 0;
    // Stays false after the first failed read. Failed reads return 0, so a caller may read several
    // fields in a row and test once afterwards.
    bool ok = true;

    std::size_t left() const { return span.size - at; }
    std::uint8_t get8()
    {
        if (left() < 1) {
            ok = false;
            return 0;
        }
        return span.data[at++];
    }
    std::uint16_t get16()
    {
        if (left() < 2) {
            ok = false;
            // Gives up a lone last byte, so that a later get8 cannot take it as a field and left()
            // is 0 after a failure.
            at = span.size;
            return 0;
        }
        const std::uint16_t v = be16(span.data + at);
        at += 2;
        return v;
    }
    // The type of the next record, or -1 when none follows.
    int peekType() const
    {
        // An FF in either byte of the type counts as the end of the records. Nothing is consumed,
        // so the caller can still read the whole header.
        if (left() < 2 || span.data[at] == 0xFF || span.data[at + 1] == 0xFF)
            return -1;
        return be16(span.data + at);
    }
};

// Takes 9 bytes: four 16-bit fields and the flag. The caller checks c.ok afterwards.
void header(CursorT& c, RecordT& r)
{
    r.type = c.get16();
    r.adget = static_cast<std::int16_t>(c.get16());
    r.x = static_cast<std::int16_t>(c.get16());
    r.y = static_cast<std::int16_t>(c.get16());
    r.flag = c.get8();
}

// Reads one dialog record, then pages, each followed by its leaves. The next record's type is
// peeked at each step, and that alone decides whether the page, the dialog or the stream goes on.
bool readLayout(std::uint16_t key, SpanT span, DialogT& dialog, std::string& error)
{
    const std::string what = "layout " + std::to_string(static_cast<std::int16_t>(key));
    CursorT c{span};
    dialog.id = static_cast<std::int16_t>(key);
    if (c.peekType() != TYPE_DIALOG) {
        error = what + " does not start with a dialog record";
        return false;
    }
    header(c, dialog.record);
    dialog.record.styleOrCaption = static_cast<std::int16_t>(c.get16());
    while (c.ok && c.peekType() == TYPE_PAGE) {
        PageT page;
        header(c, page.record);
        page.record.styleOrCaption = static_cast<std::int16_t>(c.get16());
        int type = c.peekType();
        while (c.ok && type >= 0) {
            const WidgetKindT* kind = findKindByType(static_cast<std::uint16_t>(type));
            // A type that is no widget ends this page. The outer loop takes it up if it is another
            // page; otherwise its bytes stay unread and are refused below as left over.
            if (kind == nullptr)
                break;
            RecordT leaf;
            header(c, leaf);
            leaf.enter = c.get8();
            leaf.arrow = c.get8();
            leaf.stay = c.get8();
            switch (kind->fields) {
            case ClassFieldsT::None:
                break;
            case ClassFieldsT::Width:
                leaf.width = c.get16();
                break;
            case ClassFieldsT::Text:
                leaf.text = static_cast<std::int16_t>(c.get16());
                break;
            case ClassFieldsT::WidthText:
                leaf.width = c.get16();
                leaf.text = static_cast<std::int16_t>(c.get16());
                break;
            case ClassFieldsT::TextNumber:
                leaf.text = static_cast<std::int16_t>(c.get16());
                leaf.number = c.get8();
                break;
            case ClassFieldsT::Softkeys: {
                // Holds the index of the last level, not the count: 0 means one level and 3 means
                // four.
                const std::uint16_t last = c.get16();
                if (last > 3) {
                    error = what + " has softkeys with more than 4 levels";
                    return false;
                }
                for (unsigned l = 0; c.ok && l <= last; ++l) {
                    const std::uint16_t count = c.get16();
                    if (count > 4) {
                        error = what + " has a softkey level of more than 4 entries";
                        return false;
                    }
                    std::vector<std::pair<std::int16_t, std::int16_t>> level;
                    for (unsigned e = 0; c.ok && e < count; ++e) {
                        const auto text = static_cast<std::int16_t>(c.get16());
                        const auto id = static_cast<std::int16_t>(c.get16());
                        level.emplace_back(text, id);
                    }
                    leaf.levels.push_back(level);
                }
                break;
            }
            }
            // Tested before storing, so a leaf cut short never enters the page.
            if (!c.ok)
                break;
            // The page already holds 40 here, so it is the 41st widget that is refused.
            if (page.leaves.size() >= 40) {
                error = what + " has a page of more than 40 widgets";
                return false;
            }
            page.leaves.push_back(leaf);
            type = c.peekType();
        }
        if (!c.ok)
            break;
        if (dialog.pages.size() >= 8) {
            error = what + " has more than 8 pages";
            return false;
        }
        dialog.pages.push_back(page);
    }
    // Must come before the test for left-over bytes: a failed read leaves none, so a cut record
    // would pass that test.
    if (!c.ok) {
        error = what + " ends inside a record";
        return false;
    }
    if (c.left() != 0) {
        error = what + " has " + std::to_string(c.left()) + " bytes after its last record";
        return false;
    }
    return true;
}

// Checks the header against the record table and keeps the recipe of the font: names, sizes and
// codes. The glyph bitmaps are stepped over, not stored.
bool readFont(std::uint16_t key, SpanT span, DisplayT display, FontSpecT& font, std::string& error)
{
    const std::string what = std::string(display == DisplayT::Mono ? "mono" : "colour") + " font " +
                             std::to_string(static_cast<std::int16_t>(key));
    if (span.size < 56 || std::memcmp(span.data, "FNT0", 4) != 0) {
        error = what + " is not an FNT0 font";
        return false;
    }
    const std::uint8_t* h = span.data;
    const std::uint32_t offset = be32(h + 4);
    const std::uint32_t recordsSize = be32(h + 8);
    const int width = h[44];
    const int height = h[45];
    const std::uint32_t bytesPerGlyph = be16(h + 46);
    const std::uint32_t count = be16(h + 48);
    // Each column takes whole bytes, rounded up: 8 wide and 16 high gives 8 * 2 = 16 bytes, and
    // height 17 gives 24. A zero width or height gives 0, which is refused next.
    const std::uint32_t expectedBytes =
        width > 0 && height > 0 ? static_cast<std::uint32_t>(width) * static_cast<std::uint32_t>((height - 1) / 8 + 1) : 0;
    // Together these tests keep the record loop inside the span: count records of bytesPerGlyph +
    // 2 bytes fit in recordsSize, and that fits behind the 56-byte header.
    if (offset != 56 || bytesPerGlyph != expectedBytes || bytesPerGlyph == 0 ||
        count != recordsSize / (bytesPerGlyph + 2) || recordsSize > span.size - 56) {
        error = what + " has a header that does not agree with its records";
        return false;
    }
    font.key = static_cast<std::int16_t>(be16(h + 12));
    if (font.key != static_cast<std::int16_t>(key)) {
        error = what + " names itself font " + std::to_string(font.key);
        return false;
    }
    font.display = display;
    // One byte longer than the field, so a name filling all 20 bytes still ends in a zero.
    char name[21] = {};
    std::memcpy(name, h + 14, 20);
    font.name = name;
    // A face code without a known face is kept as a number, such as #7, rather than refused.
    const FaceT* face = findFaceByCode(be16(h + 34));
    font.face = face != nullptr ? face->alias : "#" + std::to_string(be16(h + 34));
    font.pixelSize = be16(h + 36);
    font.cellWidth = width;
    font.cellHeight = height;
    font.dense = (be16(h + 50) & 1) != 0;
    font.attribute = be16(h + 52);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t code = be16(h + 56 + i * (bytesPerGlyph + 2));
        // Strictly rising, so duplicates are refused too. The dense test below relies on it.
        if (!font.codes.empty() && code <= font.codes.back()) {
            error = what + " has glyph records out of code order";
            return false;
        }
        font.codes.push_back(code);
    }
    // Without gaps the span of codes equals their count: 32 to 126 needs 126 - 32 + 1 = 95
    // records.
    if (font.dense && !font.codes.empty() && font.codes.back() - font.codes.front() + 1 != font.codes.size()) {
        error = what + " is flagged dense but has gaps";
        return false;
    }
    return true;
}
} // namespace

// The caller should pass an empty error, since the checks for missing packages look at whether it
// has been filled.
bool readLanguage(const std::vector<std::uint8_t>& image, LanguageT& language, std::string& error)
{
    language = LanguageT();
    std::vector<ItemT> root;
    if (!readPackage({image.data(), image.size()}, "the file", root, error))
        return false;
    SpanT span;
    std::vector<ItemT> items;
    // The information package and each of its entries are optional; an absent one leaves its
    // member of the fresh model as it was.
    if (find(root, 5, span)) {
        if (!readPackage(span, "the information package", items, error))
            return false;
        SpanT item;
        // Cuts at max bytes; zero bytes inside the field are kept.
        auto text8 = [](const SpanT& s, std::size_t max) {
            return std::string(reinterpret_cast<const char*>(s.data), s.size < max ? s.size : max);
        };
        if (find(items, 1, item))
            language.name = text8(item, 32);
        if (find(items, 2, item))
            language.firmware = text8(item, 12);
        if (find(items, 3, item))
            language.version = text8(item, 12);
    }
    if (!find(root, 2, span) || !readPackage(span, "the texts package", items, error)) {
        // Still empty means find failed; otherwise readPackage has already given its own reason.
        if (error.empty())
            error = "the file has no texts package";
        return false;
    }
    for (const ItemT& item : items) {
        const auto id = static_cast<std::int16_t>(item.key);
        // The size tests come first so that the last two bytes exist. An empty text is just the
        // terminator, 2 bytes.
        if (item.span.size % 2 != 0 || item.span.size < 2 || be16(item.span.data + item.span.size - 2) != 0) {
            error = "text " + std::to_string(id) + " is not a terminated 16-bit text";
            return false;
        }
        std::u16string text;
        // Stops before the terminator: 6 bytes give two characters, at 0 and 2.
        for (std::size_t i = 0; i + 2 < item.span.size; i += 2) {
            const char16_t u = be16(item.span.data + i);
            if (u == 0) {
                error = "text " + std::to_string(id) + " holds a zero character before its end";
                return false;
            }
            text += u;
        }
        if (language.texts.count(id) != 0) {
            error = "text " + std::to_string(id) + " appears twice";
            return false;
        }
        language.texts[id] = text;
    }
    for (DisplayT display : {DisplayT::Mono, DisplayT::Colour}) {
        // The enumerator's value doubles as the key of the root entry. A display without a fonts
        // package is skipped.
        const auto key = static_cast<std::uint16_t>(display);
        if (!find(root, key, span))
            continue;
        if (!readPackage(span, "a fonts package", items, error))
            return false;
        for (const ItemT& item : items) {
            FontSpecT font;
            if (!readFont(item.key, item.span, display, font, error))
                return false;
            language.fonts.push_back(font);
        }
    }
    if (!find(root, 1, span) || !readPackage(span, "the layouts package", items, error)) {
        if (error.empty())
            error = "the file has no layouts package";
        return false;
    }
    for (const ItemT& item : items) {
        DialogT dialog;
        if (!readLayout(item.key, item.span, dialog, error))
            return false;
        // The map would silently replace the earlier dialog, so a repeated id is refused first.
        if (language.dialogs.count(dialog.id) != 0) {
            error = "layout " + std::to_string(dialog.id) + " appears twice";
            return false;
        }
        language.dialogs[dialog.id] = dialog;
    }
    return true;
}
