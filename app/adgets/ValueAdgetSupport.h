#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"

class LeafAdgC;

// What the value fields share: the status readings, 8-bit formatting, the
// edit-state tests and the reading of number parts of an edited text.
namespace vadg
{
constexpr unsigned short ST_ANGLE_DECIMALS = 50;
constexpr unsigned short ST_DIST_DECIMALS = 51;
constexpr unsigned short ST_HZ_DIRECTION = 171;
constexpr unsigned short ST_V_DISPLAY = 206;
constexpr unsigned short ST_GRADE_FORM = 300;
// Narrow texts are Windows-1252.
constexpr char DEGREE = '\xB0';
constexpr char MIDDLE_DOT = '\xB7';

// The status value, or fallback when it cannot be read.
std::int16_t statusOr(unsigned short id, std::int16_t fallback);
// printf into an 8-bit buffer and then into the text (cut at 56).
void print(FixStringT& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
// One number printed with a format of one double conversion: a value that
// prints as a negative zero ("-0.000") prints as zero does.
void printValue(FixStringT& out, const char* format, double value);
// Appends the suffix; the text stays within 56 characters.
void appendSuffix(FixStringT& text, const FixStringT& suffix);
// The adget has a widget that is not selected and is the current edit adget.
bool isBeingEdited(const LeafAdgC& adget);
// The widget's text: the running editor's while this adget is edited,
// otherwise the refreshed text right-aligned and cut to the width.
void displayText(const LeafAdgC& adget, const FixStringT& refreshed, std::int32_t width, FixStringT& out);
// The text in 8 bits (at most 56), cut where the suffix begins.
void narrowWithoutSuffix(const FixStringT& text, const FixStringT& suffix, char* out, std::uint32_t size);
// The part read as a decimal number or an integer (0 when it is none).
double readDecimal(const char* begin, const char* end);
std::int32_t readInteger(const char* begin, const char* end);
// Valid: below INVALID_DOUBLE (NaN counts as missing).
bool isValidValue(double value);
} // namespace vadg
