#pragma once
#include <cstdint>

// Nearest whole pixel value, halves away from zero (2.5 -> 3, -2.5 -> -3),
// cut to 16 bits (40000.0 -> -25536). NaN gives 0.
std::int16_t roundToShort(double value);
// The same rounding without the cut; values beyond 32 bits are held at the
// nearest limit, NaN gives 0.
std::int32_t roundToInt(double value);
