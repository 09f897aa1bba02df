#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"

// The distance units' suffixes and texts, shared by distance and coordinate
// fields.
namespace dunit
{
// The suffix of a unit by status 51: units 2 and 3 feet, 4 none, any other
// metres; without the blank with four decimals.
const FixStringT& suffixFor(std::int32_t unit);
// Number text by unit: a decimal unit printed with the four- or three-
// decimal format, feet-inches-sixteenths split from the packed value.
void format(double value, bool invalid, std::int32_t unit, const char* format4, const char* format3,
            const char* invalid4, const char* invalid3, const char* invalidFeet, const char* unknown, FixStringT& out);
// The number an edited text stands for in a unit (packed for unit 4).
double parse(const char* text, std::int32_t unit);
// Status 51 reads 4: the decimal units show four decimals, else three.
bool fourDecimalsShown();

// What format shows of a value, found without printing it. Two values give
// the same key exactly when format gives them the same text (for one unit
// and one setting of the decimals).
struct ShownValueKeyT
{
    enum KindT : std::int32_t
    {
        NUMBER,  // value: the number in units of the last shown place
        NONE,    // the dashes of no value
        UNKNOWN, // the text of an unknown unit
    };
    KindT kind = NONE;
    std::int64_t value = 0;
    bool operator==(const ShownValueKeyT& other) const { return kind == other.kind && value == other.value; }
};
// A decimal unit's value rounded to the shown decimals as the print rounds
// it (its sign dropped where it shows as zero); feet-inches-sixteenths as
// the packed value's sixteenths, cut as format cuts them. False where the
// print's rounding cannot be told that way (a value within a hair of the
// middle between two shown values, or too large for it): such a value is
// printed every time.
bool shownValueKey(double value, bool invalid, std::int32_t unit, bool fourDecimals, ShownValueKeyT& key);
} // namespace dunit
