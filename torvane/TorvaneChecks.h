#pragma once
// Input checks shared by the calculation functions (not exported).
#include <cmath>
#include <initializer_list>

#include "torvane/Torvane.h"

namespace torvane
{
inline bool isInRange(double value, double low, double high)
{
    return value >= low && value <= high;
}

// Every input finite; the first failing check decides the code.
inline bool allFinite(std::initializer_list<double> values)
{
    for (double v : values) {
        if (!std::isfinite(v)) {
            return false;
        }
    }
    return true;
}

// 0 selects the default radius; anything else must be a plausible radius.
inline bool resolveEarthRadius(double given, double& radius)
{
    if (given == 0.0) {
        radius = TORVANE_DEFAULT_EARTH_RADIUS;
        return true;
    }
    radius = given;
    return isInRange(given, TORVANE_MIN_EARTH_RADIUS, TORVANE_MAX_EARTH_RADIUS);
}
} // namespace torvane
