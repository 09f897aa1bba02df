#include "app/graphics/Rounding.h"

#include <cmath>

namespace {

double roundHalfAway(double value)
{
    return value < 0.0 ? std::trunc(value - 0.5) : std::trunc(value + 0.5);
}

} // namespace

std::int16_t roundToShort(double value)
{
    if (std::isnan(value) || std::isinf(value))
        return 0;
    // Keep the low 16 bits; fmod is exact, so this matches cutting the full
    // integer even far beyond 64 bits.
    const double low = std::fmod(roundHalfAway(value), 65536.0);
    return static_cast<std::int16_t>(static_cast<std::int32_t>(low));
}

std::int32_t roundToInt(double value)
{
    if (std::isnan(value))
        return 0;
    const double r = roundHalfAway(value);
    if (r >= 2147483647.0)
        return INT32_MAX;
    if (r <= -2147483648.0)
        return INT32_MIN;
    return static_cast<std::int32_t>(r);
}
