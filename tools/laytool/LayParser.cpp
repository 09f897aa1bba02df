/*
 * Parses the readable layout sources line by line into one language model and collects errors as
 * text instead of stopping at the first. Each line is split into tokens, its first word picks the
 * handler, and the handler checks the fields before storing a record. Nested statements depend on
 * order: a page joins the dialog opened before it, a widget joins the open page, and level lines
 * join the softkeys widget just above them. Three pointers into the model carry that context from
 * line to line. Several sources can be parsed in turn into the same model, and finish() then
 * checks what can be judged only once the last of them is in.
 */
#include "tools/laytool/LayParser.h"

#include <algorithm>
#include <cstdlib>

#include "platform/Text.h"

namespace {
constexpr std::size_t MAX_TEXT_UNITS = 1000;
constexpr std::size_t MAX_PAGES = 8;
constexpr std::size_t MAX_LEAVES = 40;
constexpr std::size_t MAX_LEVELS = 4;
constexpr std::size_t MAX_ENTRIES = 4;

// An empty remainder is not a number, which is what makes number() refuse both an empty string and
// a lone "-".
bool isDigits(const std::string& s, std::size_t from)
{
    if (from >= s.size())
        return false;
    return std::all_of(s.begin() + static_cast<long>(from), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "a.b.c.d" with count decimal runs, each at most 32767.
bool isVersionText(const std::string& s, int count)
{
    // Runs are cut at the points. For "1.0." the last start equals the length, substr gives an
    // empty run and the text is refused; "1..0" fails the same way.
    int runs = 0;
    std::size_t start = 0;
    while (true) {
        std::size_t dot = s.find('.', start);
        std::string run = s.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        // The limit of five characters comes before atol, so the conversion cannot overflow: 32767
        // passes, 32768 fails on value and 100000 on length.
        if (run.empty() || run.size() > 5 || !isDigits(run, 0) || std::atol(run.c_str()) > 32767)
            return false;
        ++runs;
        if (dot == std::string::npos)
            break;
        start = dot + 1;
    }
    return runs == count;
}

// Converts to 8 bits and back, since a character without a Windows-1252 form does not return
// unchanged. The comparison so exposes a loss that the one-way conversion would hide. out is
// overwritten even when the result is false.
bool toAnsi(const std::u16string& text, std::string& out)
{
    out = plat::wideToAnsi(text);
    return plat::ansiToWide(out) == text;
}
} // namespace

// Turns the raw body of a string, escapes still in place, into UTF-16. On failure reason is set
// and out keeps its old value, because the text is built in a local first.
bool decodeQuoted(const std::string& raw, std::u16string& out, std::string& reason)
{
    std::string utf8;
    std::u16string result;
    // Plain bytes are gathered and converted as a run, because a multi-byte UTF-8 character
    // converted byte by byte would be broken up.
    auto flush = [&]() {
        if (!utf8.empty()) {
            result += plat::utf8ToUtf16(utf8);
            utf8.clear();
        }
    };
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c != '\\') {
            utf8 += c;
            continue;
        }
        // Reached by unquoted values such as a language name ending in a backslash; in a quoted
        // string the tokenizer has already paired each backslash with the character after it.
        if (i + 1 >= raw.size()) {
            reason = "string ends in a lone backslash";
            return false;
        }
        const char e = raw[++i];
        if (e == '"' || e == '\\') {
            utf8 += e;
        } else if (e == 'n') {
            utf8 += '\n';
        } else if (e == 't') {
            utf8 += '\t';
        } else if (e == 'u') {
            const std::string hex = raw.substr(i + 1, 4);
            if (hex.size() != 4 || hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
                reason = "\\u needs four hex digits";
                return false;
            }
            // The bytes gathered so far must go out before the escaped unit, or the unit would
            // land ahead of the text that precedes it.
            flush();
            result += static_cast<char16_t>(std::strtoul(hex.c_str(), nullptr, 16));
            // Skips the four digits; the loop's own increment then moves past the last of them.
            i += 4;
        } else {
            reason = std::string("unknown escape \\") + e;
            return false;
        }
    }
    flush();
    // U+FFFD in the result is taken as the mark of undecodable input, unless the source itself
    // contains that character, as its UTF-8 bytes or as one of the two escape spellings looked for
    // here.
    if (result.find(u'\uFFFD') != std::u16string::npos && raw.find("\xEF\xBF\xBD") == std::string::npos &&
        raw.find("\\uFFFD") == std::string::npos && raw.find("\\ufffd") == std::string::npos) {
        reason = "string is not valid UTF-8";
        return false;
    }
    for (char16_t u : result) {
        if (u >= 0xD800 && u <= 0xDFFF) {
            reason = "characters outside the 16-bit range cannot be stored";
            return false;
        }
        if (u == 0) {
            reason = "a text cannot hold the zero character";
            return false;
        }
    }
    out = result;
    return true;
}

// Reports at the line being parsed. Checks made after parsing have no current line and pass the
// stored place of a record to errorAt instead.
void LayParserC::error(const std::string& reason)
{
    errorAt(m_place, reason);
}

void LayParserC::errorAt(const SourcePlaceT& place, const std::string& reason)
{
    m_errors.push_back(place.file + ":" + std::to_string(place.line) + ": " + reason);
}

// Splits a line into bare words, quoted strings and key=value pairs, where the value may be
// quoted. A # outside quotes ends the line. On false the error is already recorded and the caller
// must drop the line, as tokens may hold its first part.
bool LayParserC::tokenize(const std::string& line, std::vector<TokenT>& tokens)
{
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        if (c == '#')
            break;
        TokenT token;
        if (c != '"') {
            const std::size_t start = i;
            // A word also ends at a quote, so ab"cd" gives two tokens. If the character here is
            // '=', the word is empty, and the check for an empty key below catches it.
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '=' &&
                   line[i] != '"' && line[i] != '#')
                ++i;
            token.value = line.substr(start, i - start);
            if (i < line.size() && line[i] == '=') {
                token.key = token.value;
                token.value.clear();
                ++i;
                if (token.key.empty()) {
                    error("'=' without a key");
                    return false;
                }
            } else {
                tokens.push_back(token);
                continue;
            }
        }
        // Reached with a string standing alone or with the value of a key; bare words were stored
        // above.
        if (i < line.size() && line[i] == '"') {
            ++i;
            std::string raw;
            bool closed = false;
            while (i < line.size()) {
                if (line[i] == '\\' && i + 1 < line.size()) {
                    raw += line[i];
                    raw += line[i + 1];
                    i += 2;
                    continue;
                }
                if (line[i] == '"') {
                    closed = true;
                    ++i;
                    break;
                }
                raw += line[i++];
            }
            if (!closed) {
                error("string without its closing quote");
                return false;
            }
            token.value = raw;
            token.quoted = true;
        } else {
            const std::size_t start = i;
            // Unlike a bare word, a value may contain '=' and quotes after its first character:
            // a=b=c gives key a and value b=c.
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '#')
                ++i;
            token.value = line.substr(start, i - start);
            if (token.value.empty()) {
                error("no value after '" + token.key + "='");
                return false;
            }
        }
        tokens.push_back(token);
    }
    return true;
}

// Accepts decimal with an optional minus, or unsigned hex after 0x, and leaves value untouched on
// failure. A plus sign, blanks or trailing letters are refused rather than skipped.
bool LayParserC::number(const std::string& text, long min, long max, long& value)
{
    if (text.empty())
        return false;
    const bool negative = text[0] == '-';
    long result = 0;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        // The length limits, eight hex digits here and eleven characters for decimal below, bound
        // the input before strtol sees it; the range check then decides.
        if (text.size() > 10 || text.find_first_not_of("0123456789abcdefABCDEF", 2) != std::string::npos)
            return false;
        result = std::strtol(text.c_str() + 2, nullptr, 16);
    } else {
        if (!isDigits(text, negative ? 1 : 0) || text.size() > 11)
            return false;
        result = std::strtol(text.c_str(), nullptr, 10);
    }
    if (result < min || result > max)
        return false;
    value = result;
    return true;
}

// Wraps number() for key=value fields and reports the failure itself, so callers add no message of
// their own. A quoted number is refused.
bool LayParserC::numberKey(const TokenT& token, long min, long max, long& value)
{
    if (token.quoted || !number(token.value, min, max, value)) {
        error("'" + token.key + "' needs a number from " + std::to_string(min) + " to " + std::to_string(max) +
              ", not '" + token.value + "'");
        return false;
    }
    return true;
}

// Reads a list such as 32-34,65 into 32, 33, 34, 65. The result comes out ascending and without
// duplicates, which the font checks rely on; out is set only on success.
bool LayParserC::codes(const std::string& text, std::vector<std::uint32_t>& out)
{
    std::vector<std::uint32_t> result;
    std::size_t start = 0;
    // The bound is <= so that a trailing comma still yields one empty part, which number() then
    // refuses.
    while (start <= text.size()) {
        std::size_t comma = text.find(',', start);
        const std::string part = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        const std::size_t dash = part.find('-');
        long first = 0;
        long last = 0;
        if (dash == std::string::npos) {
            if (!number(part, 0, 0xFFFF, first))
                return false;
            // A single code is treated as a range of one, so one loop below serves both forms.
            last = first;
        } else if (!number(part.substr(0, dash), 0, 0xFFFF, first) || !number(part.substr(dash + 1), 0, 0xFFFF, last) ||
                   last < first) {
            return false;
        }
        for (long c = first; c <= last; ++c)
            result.push_back(static_cast<std::uint32_t>(c));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    // Sorting brings equal codes side by side, so overlapping ranges such as 32-40,38-50 show up
    // as neighbours and fail the list. The order in which the source names the codes does not
    // matter.
    std::sort(result.begin(), result.end());
    if (std::adjacent_find(result.begin(), result.end()) != result.end())
        return false;
    out = result;
    return true;
}

// The nesting context is cleared for each source, so a page at the top of one cannot join the last
// dialog of another. The model and the errors are kept, which lets a text defined in one source
// clash with the same id in the next.
void LayParserC::parse(const std::string& file, const std::string& text)
{
    m_place.file = file;
    m_place.line = 0;
    m_dialog = nullptr;
    m_page = nullptr;
    m_softkeys = nullptr;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        ++m_place.line;
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        std::vector<TokenT> tokens;
        // Blank, comment-only and badly split lines stop here and leave the context alone, so a
        // comment may stand between a softkeys line and its levels.
        if (!tokenize(line, tokens) || tokens.empty())
            continue;
        statement(tokens);
    }
}

// Statement words are tried before widget names, so a widget kind named like one of them would
// never be reached.
void LayParserC::statement(std::vector<TokenT>& tokens)
{
    const TokenT& head = tokens.front();
    if (!head.key.empty() || head.quoted) {
        error("a line starts with a statement word, not '" + head.value + "'");
        return;
    }
    const std::string& word = head.value;
    // Cleared before the handler runs, because the pointer refers to an element of the page's
    // leaves and adding another leaf may move them.
    if (word != "level")
        m_softkeys = nullptr;
    if (word == "language" || word == "firmware" || word == "version") {
        m_dialog = nullptr;
        m_page = nullptr;
        info(tokens);
    } else if (word == "font") {
        m_dialog = nullptr;
        m_page = nullptr;
        font(tokens);
    } else if (word == "text") {
        m_dialog = nullptr;
        m_page = nullptr;
        text(tokens);
    } else if (word == "dialog") {
        dialog(tokens);
    } else if (word == "page") {
        page(tokens);
    } else if (word == "level") {
        level(tokens);
    } else if (const WidgetKindT* kind = findKindByName(word)) {
        leaf(*kind, tokens);
    } else {
        error("unknown statement or widget '" + word + "'");
    }
}

void LayParserC::info(std::vector<TokenT>& tokens)
{
    const std::string& word = tokens[0].value;
    if (tokens.size() != 2 || !tokens[1].key.empty()) {
        error("'" + word + "' takes one value");
        return;
    }
    std::u16string wide;
    std::string reason;
    // Quotes are not required here, so a one-word language name may stand bare; escapes are
    // decoded either way.
    if (!decodeQuoted(tokens[1].value, wide, reason)) {
        error(reason);
        return;
    }
    std::string narrow;
    if (!toAnsi(wide, narrow)) {
        error("'" + word + "' holds a character outside Windows-1252");
        return;
    }
    // slot starts at the name and is moved for the other two words, so one duplicate check and one
    // store serve the three. The format is checked first, so a malformed repeat is reported as
    // malformed.
    std::optional<std::string>* slot = &m_language.name;
    if (word == "language") {
        if (narrow.empty() || narrow.size() > 32) {
            error("the language name needs 1 to 32 characters");
            return;
        }
    } else if (word == "firmware") {
        slot = &m_language.firmware;
        if (!isVersionText(narrow, 4)) {
            error("firmware needs four numbers separated by points, such as 1.0.0.0");
            return;
        }
    } else {
        slot = &m_language.version;
        if (!isVersionText(narrow, 2)) {
            error("version needs two numbers separated by a point, such as 1.0");
            return;
        }
    }
    if (slot->has_value()) {
        error("'" + word + "' is given twice");
        return;
    }
    *slot = narrow;
}

// Works on a local spec and returns at the first error, so a faulty font line leaves nothing in
// the model. The key, display and name have fixed places; the fields after them may come in any
// order, and a repeated one replaces the earlier value.
void LayParserC::font(std::vector<TokenT>& tokens)
{
    FontSpecT spec;
    spec.place = m_place;
    long key = 0;
    if (tokens.size() < 4 || !tokens[1].key.empty() || !number(tokens[1].value, 1, 32767, key)) {
        error("a font line starts: font <key 1..32767> <mono|colour> \"<name>\"");
        return;
    }
    if (key == 10000) {
        error("font key 10000 is the built-in font's");
        return;
    }
    spec.key = static_cast<std::int16_t>(key);
    if (tokens[2].value == "mono" && tokens[2].key.empty())
        spec.display = DisplayT::Mono;
    else if (tokens[2].value == "colour" && tokens[2].key.empty())
        spec.display = DisplayT::Colour;
    else {
        error("font display must be 'mono' or 'colour', not '" + tokens[2].value + "'");
        return;
    }
    std::u16string wide;
    std::string reason;
    if (!tokens[3].quoted || !tokens[3].key.empty() || !decodeQuoted(tokens[3].value, wide, reason) ||
        !toAnsi(wide, spec.name) || spec.name.size() > 20) {
        error("the font name is a quoted text of at most 20 Windows-1252 characters");
        return;
    }
    bool haveChars = false;
    bool haveCell = false;
    for (std::size_t i = 4; i < tokens.size(); ++i) {
        const TokenT& t = tokens[i];
        long value = 0;
        if (t.key.empty() && t.value == "dense") {
            spec.dense = true;
        } else if (t.key == "face") {
            if (findFaceByAlias(t.value) == nullptr) {
                error("unknown face '" + t.value + "' (mono, mono-bold, sans, sans-bold)");
                return;
            }
            spec.face = t.value;
        } else if (t.key == "px") {
            if (!numberKey(t, 4, 200, value))
                return;
            spec.pixelSize = static_cast<int>(value);
        } else if (t.key == "cell") {
            // Splits at the first x, so the width must be decimal: 8x16 gives 8 and 16, while
            // 0x10x16 is read as width 0 and refused.
            const std::size_t x = t.value.find('x');
            long w = 0;
            long h = 0;
            if (x == std::string::npos || !number(t.value.substr(0, x), 1, 255, w) ||
                !number(t.value.substr(x + 1), 1, 255, h)) {
                error("cell is <width>x<height>, each 1 to 255");
                return;
            }
            spec.cellWidth = static_cast<int>(w);
            spec.cellHeight = static_cast<int>(h);
            haveCell = true;
        } else if (t.key == "chars") {
            if (!codes(t.value, spec.codes) || spec.codes.empty()) {
                error("chars is a list of codes and ranges such as 32-126,160-255,8364, without overlaps");
                return;
            }
            haveChars = true;
        } else if (t.key == "attribute") {
            if (!numberKey(t, 0, 65535, value))
                return;
            spec.attribute = static_cast<std::uint16_t>(value);
        } else {
            error("unknown font field '" + (t.key.empty() ? t.value : t.key) + "'");
            return;
        }
    }
    // A pixel size of 0 can stand for "not given" because px= accepts nothing below 4.
    if (spec.face.empty() || spec.pixelSize == 0 || !haveCell || !haveChars) {
        error("a font needs face=, px=, cell= and chars=");
        return;
    }
    // The codes are ascending and unique, so the span equals the count exactly when there is no
    // gap: 32-126 gives 126 - 32 + 1 = 95 for 95 codes.
    if (spec.dense && spec.codes.back() - spec.codes.front() + 1 != spec.codes.size()) {
        error("a dense font needs one unbroken range of chars");
        return;
    }
    // One glyph takes width times the number of 8-row bands, rounded up, plus 2 bytes. A cell of
    // 8x16 has 2 bands and needs 18 bytes, one of 8x17 has 3 and needs 26. With 95 codes the 8x16
    // font comes to 18 x 95 + 56 = 1766 bytes.
    const std::size_t recordSize = static_cast<std::size_t>(spec.cellWidth) * ((spec.cellHeight - 1) / 8 + 1) + 2;
    if (recordSize * spec.codes.size() + 56 > 65535 || spec.codes.size() > 65535) {
        error("the font's glyphs exceed the 65535 bytes of one item");
        return;
    }
    // The same key may serve once per display, so only a match of both key and display is a
    // duplicate.
    for (const FontSpecT& other : m_language.fonts) {
        if (other.key == spec.key && other.display == spec.display) {
            error("font " + std::to_string(spec.key) + " is given twice for this display (first at " +
                  other.place.file + ":" + std::to_string(other.place.line) + ")");
            return;
        }
    }
    m_language.fonts.push_back(spec);
}

void LayParserC::text(std::vector<TokenT>& tokens)
{
    long id = 0;
    if (tokens.size() != 3 || !tokens[1].key.empty() || !number(tokens[1].value, 0, 32767, id) ||
        !tokens[2].quoted || !tokens[2].key.empty()) {
        error("a text line is: text <id 0..32767> \"<text>\"");
        return;
    }
    std::u16string wide;
    std::string reason;
    if (!decodeQuoted(tokens[2].value, wide, reason)) {
        error(reason);
        return;
    }
    if (wide.size() > MAX_TEXT_UNITS) {
        error("text longer than " + std::to_string(MAX_TEXT_UNITS) + " characters");
        return;
    }
    const auto key = static_cast<std::int16_t>(id);
    // The lookup goes through textPlaces, which also gives the first place for the message; texts
    // and textPlaces must therefore be filled together.
    auto found = m_language.textPlaces.find(key);
    if (found != m_language.textPlaces.end()) {
        error("text " + std::to_string(id) + " is given twice (first at " + found->second.file + ":" +
              std::to_string(found->second.line) + ")");
        return;
    }
    m_language.texts[key] = wide;
    m_language.textPlaces[key] = m_place;
}

// Handles the fields shared by dialogs, pages and widgets. True means that the field was
// recognised, not that its value was good: a bad value is reported here and the record keeps its
// default, and the caller must not report the field again as unknown.
bool LayParserC::headerKey(const TokenT& t, RecordT& record)
{
    long value = 0;
    if (t.key == "adget") {
        if (numberKey(t, 0, 32767, value))
            record.adget = static_cast<std::int16_t>(value);
        return true;
    }
    if (t.key == "at") {
        const std::size_t comma = t.value.find(',');
        long x = 0;
        long y = 0;
        if (comma == std::string::npos || !number(t.value.substr(0, comma), 0, 32767, x) ||
            !number(t.value.substr(comma + 1), 0, 32767, y)) {
            error("at is <x>,<y> in layout units, each 0 to 32767");
            return true;
        }
        record.x = static_cast<std::int16_t>(x);
        record.y = static_cast<std::int16_t>(y);
        return true;
    }
    if (t.key.empty() && t.value == "colon" && !t.quoted) {
        record.flag = 1;
        return true;
    }
    if (t.key == "flag") {
        if (numberKey(t, 0, 255, value))
            record.flag = static_cast<std::uint8_t>(value);
        return true;
    }
    return false;
}

void LayParserC::dialog(std::vector<TokenT>& tokens)
{
    // Dropped first, so that after a rejected dialog line the pages below it are refused rather
    // than added to the dialog before.
    m_dialog = nullptr;
    m_page = nullptr;
    long id = 0;
    if (tokens.size() < 2 || !tokens[1].key.empty() || !number(tokens[1].value, 0, 32767, id)) {
        error("a dialog line starts: dialog <id 0..32767>");
        return;
    }
    DialogT dialog;
    dialog.id = static_cast<std::int16_t>(id);
    dialog.record.type = TYPE_DIALOG;
    dialog.record.place = m_place;
    for (std::size_t i = 2; i < tokens.size(); ++i) {
        const TokenT& t = tokens[i];
        if (headerKey(t, dialog.record))
            continue;
        if (t.key == "style") {
            long value = 0;
            if (t.value == "plain")
                dialog.record.styleOrCaption = 0;
            else if (t.value == "info")
                dialog.record.styleOrCaption = 2;
            else if (t.value == "warning")
                dialog.record.styleOrCaption = 3;
            else if (numberKey(t, -32768, 32767, value))
                dialog.record.styleOrCaption = static_cast<std::int16_t>(value);
            continue;
        }
        // A bad field is reported but the dialog is still stored, so its pages can be parsed and
        // checked in the same run.
        error("unknown dialog field '" + (t.key.empty() ? t.value : t.key) + "'");
    }
    auto found = m_language.dialogs.find(dialog.id);
    if (found != m_language.dialogs.end()) {
        error("dialog " + std::to_string(id) + " is given twice (first at " + found->second.record.place.file + ":" +
              std::to_string(found->second.record.place.line) + ")");
        return;
    }
    // Points at the copy in the map, not at the local. Map elements stay in place when others are
    // inserted, so the pointer holds while the pages are added.
    m_dialog = &(m_language.dialogs[dialog.id] = dialog);
}

void LayParserC::page(std::vector<TokenT>& tokens)
{
    // Cleared before pages can grow, since push_back may move the stored pages. After a rejected
    // page the pointer stays null and its widgets are refused instead of joining the previous
    // page.
    m_page = nullptr;
    if (m_dialog == nullptr) {
        error("a page belongs to a dialog: put it after a dialog line");
        return;
    }
    if (m_dialog->pages.size() >= MAX_PAGES) {
        error("a dialog holds at most 8 pages");
        return;
    }
    PageT page;
    page.record.type = TYPE_PAGE;
    page.record.place = m_place;
    page.record.styleOrCaption = -1;
    for (std::size_t i = 1; i < tokens.size(); ++i) {
        const TokenT& t = tokens[i];
        if (headerKey(t, page.record))
            continue;
        long value = 0;
        if (t.key == "caption") {
            if (numberKey(t, -1, 32767, value))
                page.record.styleOrCaption = static_cast<std::int16_t>(value);
            continue;
        }
        error("unknown page field '" + (t.key.empty() ? t.value : t.key) + "'");
    }
    m_dialog->pages.push_back(page);
    // Taken after the push, so that later widgets are added to the stored page and not to the
    // local copy.
    m_page = &m_dialog->pages.back();
}

// Fills one widget record, using the kind to decide which fields are allowed and which are
// required. Field errors do not stop the record from being added, so level lines after a faulty
// softkeys line still find their widget.
void LayParserC::leaf(const WidgetKindT& kind, std::vector<TokenT>& tokens)
{
    if (m_page == nullptr) {
        error("widget '" + std::string(kind.name) + "' belongs to a page: put it after a page line");
        return;
    }
    if (m_page->leaves.size() >= MAX_LEAVES) {
        error("a page holds at most 40 widgets");
        return;
    }
    RecordT record;
    record.type = kind.type;
    record.place = m_place;
    bool haveWidth = false;
    bool haveText = false;
    bool haveNumber = false;
    const bool wantsWidth = kind.fields == ClassFieldsT::Width || kind.fields == ClassFieldsT::WidthText;
    // The key itself varies with the kind: Button takes caption=, Title takes title=, String takes
    // text=.
    const bool wantsText = kind.textKey != nullptr;
    const bool wantsNumber = kind.fields == ClassFieldsT::TextNumber;
    for (std::size_t i = 1; i < tokens.size(); ++i) {
        const TokenT& t = tokens[i];
        if (headerKey(t, record))
            continue;
        long value = 0;
        if (t.key == "enter") {
            if (numberKey(t, 0, 255, value))
                record.enter = static_cast<std::uint8_t>(value);
        } else if (t.key == "arrow") {
            if (numberKey(t, 0, 255, value))
                record.arrow = static_cast<std::uint8_t>(value);
        } else if (t.key.empty() && t.value == "stay" && !t.quoted) {
            record.stay = 1;
        } else if (t.key == "stay") {
            if (numberKey(t, 0, 255, value))
                record.stay = static_cast<std::uint8_t>(value);
        } else if (wantsWidth && t.key == "width") {
            if (numberKey(t, 0, 65535, value))
                record.width = static_cast<std::uint16_t>(value);
            // Set even when the number was bad, so that one mistake does not also bring up the
            // "needs width=" message. Text and number below do the same.
            haveWidth = true;
        } else if (wantsText && t.key == kind.textKey) {
            if (numberKey(t, -1, 32767, value))
                record.text = static_cast<std::int16_t>(value);
            haveText = true;
        } else if (wantsNumber && t.key == "number") {
            if (numberKey(t, 0, 255, value))
                record.number = static_cast<std::uint8_t>(value);
            haveNumber = true;
        } else {
            error("'" + (t.key.empty() ? t.value : t.key) + "' is not a field of " + kind.name);
        }
    }
    if (wantsWidth && !haveWidth)
        error(std::string(kind.name) + " needs width=");
    if (wantsText && !haveText)
        error(std::string(kind.name) + " needs " + kind.textKey + "=");
    if (wantsNumber && !haveNumber)
        error(std::string(kind.name) + " needs number=");
    m_page->leaves.push_back(record);
    // Taken after the push, for the level lines that may follow directly.
    if (kind.fields == ClassFieldsT::Softkeys)
        m_softkeys = &m_page->leaves.back();
}

void LayParserC::level(std::vector<TokenT>& tokens)
{
    if (m_softkeys == nullptr) {
        error("a level line follows a Softkeys widget or another level line");
        return;
    }
    if (m_softkeys->levels.size() >= MAX_LEVELS) {
        error("softkeys hold at most 4 levels");
        return;
    }
    // The count leaves out the word "level" itself. A line with no entries is accepted and adds an
    // empty level.
    if (tokens.size() - 1 > MAX_ENTRIES) {
        error("a softkey level holds at most 4 entries");
        return;
    }
    std::vector<std::pair<std::int16_t, std::int16_t>> entries;
    for (std::size_t i = 1; i < tokens.size(); ++i) {
        const TokenT& t = tokens[i];
        const std::size_t slash = t.value.find('/');
        long text = 0;
        long id = 0;
        // In 120/5 the label text id is 120 and the softkey id 5. The label may be -1, the softkey
        // id may not be negative. One bad entry discards the whole level.
        if (!t.key.empty() || t.quoted || slash == std::string::npos || !number(t.value.substr(0, slash), -1, 32767, text) ||
            !number(t.value.substr(slash + 1), 0, 32767, id)) {
            error("a softkey entry is <label text id>/<softkey id>, not '" + t.value + "'");
            return;
        }
        entries.emplace_back(static_cast<std::int16_t>(text), static_cast<std::int16_t>(id));
    }
    m_softkeys->levels.push_back(entries);
}

// To be called once the last source is parsed: a missing name, page or level could still have been
// supplied by a later line, so these gaps cannot be reported earlier.
void LayParserC::finish()
{
    SourcePlaceT all{"(sources)", 0};
    for (const auto& [id, dialog] : m_language.dialogs) {
        if (dialog.pages.empty())
            errorAt(dialog.record.place, "dialog " + std::to_string(id) + " has no page");
        for (const PageT& page : dialog.pages) {
            for (const RecordT& leaf : page.leaves) {
                // The lookup needs no null check, because a leaf's type was copied from a row of
                // the same table when the widget was parsed.
                if (findKindByType(leaf.type)->fields == ClassFieldsT::Softkeys && leaf.levels.empty())
                    errorAt(leaf.place, "softkeys need at least one level line");
            }
        }
    }
    if (!m_language.name)
        errorAt(all, "no 'language' name is given");
    if (m_language.texts.empty())
        errorAt(all, "a language file needs at least one text");
    if (m_language.dialogs.empty())
        errorAt(all, "a language file needs at least one dialog layout");
    bool mono = false;
    bool colour = false;
    // One font for each display is enough; the keys need not match between the two.
    for (const FontSpecT& font : m_language.fonts) {
        mono = mono || font.display == DisplayT::Mono;
        colour = colour || font.display == DisplayT::Colour;
    }
    if (!mono || !colour)
        errorAt(all, "a language file needs fonts for both the mono and the colour display");
}
