#pragma once
#include <cstddef>
#include <string>

// The text rules of the LandXML writer: attribute values escaped and cut,
// and the 8-bit texts converted to UTF-8 just before they leave.

// The UTF-8 byte order mark at the start of the document, and its length.
inline constexpr char LANDXML_BYTE_ORDER_MARK[] = "\xEF\xBB\xBF";
inline constexpr std::size_t LANDXML_MARK_LENGTH = 3;

// Attribute values hold at most this many characters before escaping.
inline constexpr std::size_t LANDXML_VALUE_CHARS = 127;

// Appends the value, cut at LANDXML_VALUE_CHARS characters, with '&', '<',
// '>', '"' and '\'' replaced by their entities (a cut never splits one).
void escapeXmlValue(const char* value, std::string& out);

// The length of the Latin-1 text once in UTF-8: one more byte per byte from
// 0x80 on.
std::size_t utf8Length(const char* text, std::size_t length);
// Converts the zero-ended Latin-1 text in place (0x80-0xBF become C2 and the
// byte, 0xC0-0xFF C3 and the byte minus 0x40). False, the text unchanged,
// when the result and its zero would not fit size bytes.
bool latin1ToUtf8(char* text, std::size_t size);

// Appends the value as "%.6f" writes it (the same characters, exactly
// rounded), without printf's multi-precision work per digit: the writer
// formats three of them for every point.
void appendFixed6(std::string& out, double value);

// An XML name from a text: every character that cannot stand in one ('_'
// in its place; blanks are removed first by the caller's rule).
void makeXmlName(std::string& text);
