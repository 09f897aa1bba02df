/*
 * Prepares text for the XML document: values are cut and escaped and numbers formatted while it is
 * built in Latin-1, and finished pieces are converted to UTF-8 inside their own buffer.
 */
#include "app/exchange/landxml/LandXmlText.h"

#include <charconv>
#include <cstdio>
#include <cstring>

void escapeXmlValue(const char* value, std::string& out)
{
    if (value == nullptr)
        return;
    // The limit counts characters read, so the escaped result may be longer. The limit is tested
    // first, so a value without a zero is not read past it.
    for (std::size_t i = 0; i < LANDXML_VALUE_CHARS && value[i] != '\0'; ++i)
    {
        switch (value[i])
        {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&apos;";
            break;
        default:
            out += value[i];
            break;
        }
    }
}

std::size_t utf8Length(const char* text, std::size_t length)
{
    std::size_t out = length;
    for (std::size_t i = 0; i < length; ++i)
        if (static_cast<unsigned char>(text[i]) >= 0x80)
            ++out;
    return out;
}

bool latin1ToUtf8(char* text, std::size_t size)
{
    const std::size_t length = std::strlen(text);
    const std::size_t grown = utf8Length(text, length);
    // The added 1 is the closing zero.
    if (grown + 1 > size)
        return false;
    if (grown == length)
        return true; // plain ASCII, as almost every line is
    // From the end, so that every byte is read before it is overwritten.
    text[grown] = '\0';
    // For the bytes 61 C4 the length grows from 2 to 3: 84 goes to the third place, C3 to the
    // second and 61 to the first.
    std::size_t to = grown;
    for (std::size_t from = length; from-- > 0;)
    {
        const auto c = static_cast<unsigned char>(text[from]);
        if (c < 0x80)
        {
            text[--to] = static_cast<char>(c);
        }
        else
        {
            text[--to] = static_cast<char>(c < 0xC0 ? c : c - 0x40);
            text[--to] = static_cast<char>(c < 0xC0 ? 0xC2 : 0xC3);
        }
    }
    return true;
}

void appendFixed6(std::string& out, double value)
{
    // The largest double needs 309 digits before the point, so sign, point and six decimals fit
    // easily.
    char text[400];
    const std::to_chars_result made = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 6);
    if (made.ec == std::errc())
    {
        out.append(text, made.ptr);
        return;
    }
    std::snprintf(text, sizeof text, "%.6f", value);
    out += text;
}

// Works character by character and keeps the length. The first character gets no special rule, so
// a caller needing a valid start supplies a prefix.
void makeXmlName(std::string& text)
{
    for (char& ch : text)
    {
        const auto c = static_cast<unsigned char>(ch);
        const bool ascii = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                           c == '-' || c == '_';
        // The Latin-1 letters; the multiplication and division signs are not.
        const bool letter = c >= 0xC0 && c != 0xD7 && c != 0xF7;
        if (!ascii && !letter)
            ch = '_';
    }
}
