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
} // namespace dunit
