#pragma once
#include <string>
#include <string_view>

// Text helpers of the host layer. Instrument text is 16-bit (char16_t);
// narrow instrument text is Windows-1252 ("ANSI code page"); host file names
// are UTF-8.
namespace plat
{

// Windows-1252 byte to its Unicode character. The five bytes 1252 leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 controls of the same
// value, so every byte survives a round trip.
char16_t ansiCharToWide(unsigned char c);
// Unicode character to its Windows-1252 byte; '?' when 1252 has none.
char wideCharToAnsi(char16_t c);

std::u16string ansiToWide(std::string_view text);
std::string wideToAnsi(std::u16string_view text);

// UTF-8 <-> UTF-16. Malformed input (bad bytes, overlong forms, encoded
// surrogates, lone surrogates) becomes U+FFFD rather than failing.
std::u16string utf8ToUtf16(std::string_view text);
std::string utf16ToUtf8(std::u16string_view text);

// Case folding as the instrument compares names: ASCII and Latin-1 letters,
// plus the few 1252 letters outside Latin-1 (S/Z caron, OE, Y diaeresis).
char16_t foldChar(char16_t c);
std::u16string foldCase(std::u16string_view text);

// <0, 0, >0 like strcmp, comparing folded characters.
int compareNoCase(std::u16string_view a, std::u16string_view b);
bool equalsNoCase(std::u16string_view a, std::u16string_view b);

} // namespace plat
