/*
 * Turns a language model into its readable source text. printLanguage appends to one string from
 * top to bottom: information lines, fonts, texts, then dialogs with their pages, leaves and
 * softkey levels nested by indentation. The helpers above it format the shared pieces and keep no
 * state between calls. Nothing here reports an error, so a leaf's type must be one findKindByType
 * knows, which holds for the leaves readLanguage stores.
 */
#include "tools/laytool/LayPrinter.h"

#include <cstdio>

#include "platform/Text.h"

namespace {
// Flag 1 gets its own word and 0 is left out; another value keeps its number, so 5 prints as
// flag=5 and nothing is lost.
std::string header(const RecordT& r)
{
    std::string s = " adget=" + std::to_string(r.adget) + " at=" + std::to_string(r.x) + "," + std::to_string(r.y);
    if (r.flag == 1)
        s += " colon";
    else if (r.flag != 0)
        s += " flag=" + std::to_string(r.flag);
    return s;
}

std::string style(std::int16_t value)
{
    switch (value) {
    case 0:
        return "plain";
    case 2:
        return "info";
    case 3:
        return "warning";
    default:
        return std::to_string(value);
    }
}

// Joins each run of consecutive codes into first-last: 32,33,34,65 becomes 32-34,65. A code that
// repeats or goes down starts a new piece, and an empty list gives an empty string.
std::string ranges(const std::vector<std::uint32_t>& codes)
{
    std::string s;
    for (std::size_t i = 0; i < codes.size();) {
        std::size_t j = i;
        while (j + 1 < codes.size() && codes[j + 1] == codes[j] + 1)
            ++j;
        if (!s.empty())
            s += ",";
        s += std::to_string(codes[i]);
        if (j > i)
            s += "-" + std::to_string(codes[j]);
        i = j + 1;
    }
    return s;
}
} // namespace

std::string quoteText(const std::u16string& text)
{
    std::string s = "\"";
    std::u16string run;
    // Ordinary characters gather in run and are converted together; an escape must flush first, or
    // it would land ahead of the characters before it.
    auto flush = [&]() {
        s += plat::utf16ToUtf8(run);
        run.clear();
    };
    for (char16_t u : text) {
        if (u == u'"' || u == u'\\') {
            flush();
            s += '\\';
            s += static_cast<char>(u);
        } else if (u == u'\n') {
            flush();
            s += "\\n";
        } else if (u == u'\t') {
            flush();
            s += "\\t";
        } else if (u < 0x20 || u == 0x7F || (u >= 0xD800 && u <= 0xDFFF) || u == 0xFFFD) {
            flush();
            // Backslash, u and four hex digits take six characters, plus the closing zero.
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\u%04X", static_cast<unsigned>(u));
            s += buffer;
        } else {
            run += u;
        }
    }
    // The characters after the last escape are still waiting in run.
    flush();
    return s + "\"";
}

std::string printLanguage(const LanguageT& language)
{
    std::string out;
    if (language.name)
        out += "language " + quoteText(plat::ansiToWide(*language.name)) + "\n";
    if (language.firmware)
        out += "firmware " + quoteText(plat::ansiToWide(*language.firmware)) + "\n";
    if (language.version)
        out += "version " + quoteText(plat::ansiToWide(*language.version)) + "\n";
    out += "\n";
    for (int pass = 0; pass < 2; ++pass) {
        const DisplayT display = pass == 0 ? DisplayT::Mono : DisplayT::Colour;
        // The map orders fonts by key whatever their order in the model; of two with the same key
        // and display the later one is printed.
        std::map<std::int16_t, const FontSpecT*> byKey;
        for (const FontSpecT& font : language.fonts) {
            if (font.display == display)
                byKey[font.key] = &font;
        }
        for (const auto& [key, font] : byKey) {
            out += "font " + std::to_string(key) + (display == DisplayT::Mono ? " mono " : " colour ") +
                   quoteText(plat::ansiToWide(font->name)) + " face=" + font->face + " px=" +
                   std::to_string(font->pixelSize) + " cell=" + std::to_string(font->cellWidth) + "x" +
                   std::to_string(font->cellHeight) + " chars=" + ranges(font->codes);
            if (font->dense)
                out += " dense";
            if (font->attribute != 0)
                out += " attribute=" + std::to_string(font->attribute);
            out += "\n";
        }
    }
    out += "\n";
    for (const auto& [id, text] : language.texts)
        out += "text " + std::to_string(id) + " " + quoteText(text) + "\n";
    for (const auto& [id, dialog] : language.dialogs) {
        out += "\ndialog " + std::to_string(id) + header(dialog.record) + " style=" +
               style(dialog.record.styleOrCaption) + "\n";
        for (const PageT& page : dialog.pages) {
            out += "  page" + header(page.record) + " caption=" + std::to_string(page.record.styleOrCaption) + "\n";
            for (const RecordT& leaf : page.leaves) {
                const WidgetKindT* kind = findKindByType(leaf.type);
                out += "    " + std::string(kind->name) + header(leaf) + " enter=" + std::to_string(leaf.enter) +
                       " arrow=" + std::to_string(leaf.arrow);
                if (leaf.stay != 0)
                    out += " stay=" + std::to_string(leaf.stay);
                if (kind->fields == ClassFieldsT::Width || kind->fields == ClassFieldsT::WidthText)
                    out += " width=" + std::to_string(leaf.width);
                if (kind->textKey != nullptr)
                    out += " " + std::string(kind->textKey) + "=" + std::to_string(leaf.text);
                if (kind->fields == ClassFieldsT::TextNumber)
                    out += " number=" + std::to_string(leaf.number);
                out += "\n";
                // An empty level still prints its bare word, so the number of levels is kept.
                for (const auto& level : leaf.levels) {
                    out += "      level";
                    for (const auto& [text, id] : level)
                        out += " " + std::to_string(text) + "/" + std::to_string(id);
                    out += "\n";
                }
            }
        }
    }
    return out;
}
