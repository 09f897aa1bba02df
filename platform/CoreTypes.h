#pragma once
#include <limits>

// The one marker of a missing number, for the whole system. Validity is tested
// with "value < INVALID_DOUBLE", so it must compare greater than every real
// value; a NaN fails that test too and so counts as missing.
inline constexpr double INVALID_DOUBLE = std::numeric_limits<double>::max();

inline constexpr bool isValidDouble(double v)
{
    return v < INVALID_DOUBLE;
}
