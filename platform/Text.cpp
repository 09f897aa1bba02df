/*
 * Converts text between Windows-1252, UTF-8 and UTF-16, and compares UTF-16 text without regard to
 * case. Input that cannot be converted does not fail: it becomes '?' in Windows-1252 and U+FFFD in
 * the Unicode forms. Case folding covers the letters of Windows-1252 and works unit by unit, so it
 * keeps the length of a text.
 */
#include "platform/Text.h"

#include <cstdint>

namespace plat
{

namespace
{

// 0x80..0x9F of Windows-1252; zero marks the undefined bytes.
constexpr char16_t s_ansiHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

constexpr char16_t s_replacement = 0xFFFD;

bool isHighSurrogate(char16_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}

bool isLowSurrogate(char16_t c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

// The lead byte tells the length and each further byte carries six bits: U+20AC becomes E2 82 AC.
// The caller must keep surrogates out, as they would be encoded like any other value.
void appendUtf8(std::string& out, uint32_t cp)
{
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

} // namespace

char16_t ansiCharToWide(unsigned char c)
{
    if (c >= 0x80 && c <= 0x9F) {
        char16_t w = s_ansiHigh[c - 0x80];
        // An undefined byte keeps its own value, so 0x81 becomes U+0081 and wideCharToAnsi can
        // turn it back.
        return w != 0 ? w : static_cast<char16_t>(c);
    }
    return static_cast<char16_t>(c);
}

char wideCharToAnsi(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
        return static_cast<char>(c);
    }
    for (int i = 0; i < 32; ++i) {
        char16_t w = s_ansiHigh[i];
        // The second test takes back the undefined bytes: U+0081 gives 0x81. U+0080 gives '?',
        // because byte 0x80 belongs to U+20AC.
        if (w == c || (w == 0 && c == 0x80 + i)) {
            return static_cast<char>(0x80 + i);
        }
    }
    return '?';
}

std::u16string ansiToWide(std::string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    for (char c : text) {
        out.push_back(ansiCharToWide(static_cast<unsigned char>(c)));
    }
    return out;
}

std::string wideToAnsi(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // A surrogate pair is one character: one '?' for it, not two.
        if (isHighSurrogate(text[i]) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
            ++i;
            out.push_back('?');
            continue;
        }
        out.push_back(wideCharToAnsi(text[i]));
    }
    return out;
}

std::u16string utf8ToUtf16(std::string_view text)
{
    std::u16string out;
    // Enough for any input, since no sequence gives more units than it has bytes: four bytes make
    // two units at most.
    out.reserve(text.size());
    size_t i = 0;
    const size_t n = text.size();
    while (i < n) {
        const auto b0 = static_cast<unsigned char>(text[i]);
        if (b0 < 0x80) {
            out.push_back(b0);
            ++i;
            continue;
        }
        int len = 0;
        uint32_t cp = 0;
        uint32_t minCp = 0;
        // C0 and C1 are left out because they could only start an overlong form. They end in the
        // last branch, like a stray continuation byte, and cost one byte and one U+FFFD.
        if (b0 >= 0xC2 && b0 <= 0xDF) {
            len = 2;
            cp = b0 & 0x1F;
            minCp = 0x80;
        } else if (b0 >= 0xE0 && b0 <= 0xEF) {
            len = 3;
            cp = b0 & 0x0F;
            minCp = 0x800;
        } else if (b0 >= 0xF0 && b0 <= 0xF4) {
            len = 4;
            cp = b0 & 0x07;
            minCp = 0x10000;
        } else {
            out.push_back(s_replacement);
            ++i;
            continue;
        }
        int got = 1;
        while (got < len && i + got < n) {
            const auto b = static_cast<unsigned char>(text[i + got]);
            // The byte that breaks the sequence is not consumed but decoded anew. E2 82 41 gives
            // one U+FFFD for the first two bytes and then 'A'.
            if ((b & 0xC0) != 0x80) {
                break;
            }
            cp = (cp << 6) | (b & 0x3F);
            ++got;
        }
        // Rejects cut-off sequences, overlong forms (E0 80 80 gives 0, below 0x800), values past
        // the Unicode range (F4 90 80 80 gives 0x110000) and encoded surrogates (ED A0 80 gives
        // 0xD800).
        if (got < len || cp < minCp || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(s_replacement);
            i += got;
            continue;
        }
        i += len;
        if (cp >= 0x10000) {
            // The 20 bits left are split into two halves of ten: U+1F600 leaves 0xF600, which
            // gives D83D and DE00.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

std::string utf16ToUtf8(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (isHighSurrogate(c) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
            // The reverse of the split in utf8ToUtf16: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
            // 0x1F600.
            const uint32_t cp = 0x10000 + ((static_cast<uint32_t>(c) - 0xD800) << 10)
                                + (static_cast<uint32_t>(text[i + 1]) - 0xDC00);
            appendUtf8(out, cp);
            ++i;
        } else if (isHighSurrogate(c) || isLowSurrogate(c)) {
            // A surrogate without its partner has no valid UTF-8 form. Just this unit is replaced;
            // the next one is looked at on its own.
            appendUtf8(out, s_replacement);
        } else {
            appendUtf8(out, c);
        }
    }
    return out;
}

char16_t foldChar(char16_t c)
{
    if (c >= u'A' && c <= u'Z') {
        return static_cast<char16_t>(c + 0x20);
    }
    if (c < 0xC0) {
        return c;
    }
    // U+00C0 to U+00DE lie 0x20 below their small letters, except U+00D7, the multiplication sign,
    // which has no case.
    if (c <= 0xDE && c != 0xD7) {
        return static_cast<char16_t>(c + 0x20);
    }
    // The capitals from the 0x80 to 0x9F range of Windows-1252, whose small letters are not 0x20
    // away.
    switch (c) {
    case 0x0160: return 0x0161;
    case 0x0152: return 0x0153;
    case 0x017D: return 0x017E;
    case 0x0178: return 0x00FF;
    default: return c;
    }
}

std::u16string foldCase(std::u16string_view text)
{
    std::u16string out(text);
    for (auto& c : out) {
        c = foldChar(c);
    }
    return out;
}

// Orders by the folded units' values, not by a language's rules: "Z" comes after "_" because it is
// compared as 'z'. When one text is the start of the other, the shorter comes first.
int compareNoCase(std::u16string_view a, std::u16string_view b)
{
    const size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        const char16_t fa = foldChar(a[i]);
        const char16_t fb = foldChar(b[i]);
        if (fa != fb) {
            return fa < fb ? -1 : 1;
        }
    }
    if (a.size() == b.size()) {
        return 0;
    }
    return a.size() < b.size() ? -1 : 1;
}

bool equalsNoCase(std::u16string_view a, std::u16string_view b)
{
    // Folding never changes a length, so texts of different size are told apart without comparing
    // them.
    return a.size() == b.size() && compareNoCase(a, b) == 0;
}

} // namespace plat
