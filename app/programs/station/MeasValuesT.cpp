/*
 * Marks readings as measured or clears them, and checks their ranges and whether a height can be
 * computed from them.
 */
#include "app/programs/station/MeasValuesT.h"

#include "app/programs/station/calc/StationCalcTypes.h"

namespace
{
bool isWithinMeasRange(double value, double low, double high, bool lowOpen)
{
    if (!isValidDouble(value))
        return true;
    // The upper end is always excluded: an absolute angle of 0.0 passes and one of 2 pi fails,
    // while a difference fails at both -2 pi and 2 pi.
    return (lowOpen ? value > low : value >= low) && value < high;
}
}  // namespace

void MeasValuesT::setMeasured(bool on)
{
    measured = on ? 1 : 0;
    if (!on)
    {
        hz = v = slopeDistance = targetHeight = INVALID_DOUBLE;
        firstScale = secondScale = refraction = INVALID_DOUBLE;
    }
}

bool MeasValuesT::isInRange() const
{
    using stationcalc::TWO_PI;
    if (kind == KIND_DIFFERENCE)
    {
        // Two coefficients from 0 to 1 differ by at most 1 either way, hence the wider range.
        const bool refractionOk = !isValidDouble(refraction) || (refraction >= -1.0 && refraction <= 1.0);
        return refractionOk && isWithinMeasRange(hz, -TWO_PI, TWO_PI, true) && isWithinMeasRange(v, -TWO_PI, TWO_PI, true);
    }
    const bool refractionOk = !isValidDouble(refraction) || (refraction >= 0.0 && refraction <= 1.0);
    const bool distanceOk = !isValidDouble(slopeDistance) || slopeDistance >= 0.0;
    return refractionOk && distanceOk && isWithinMeasRange(hz, 0.0, TWO_PI, false) && isWithinMeasRange(v, 0.0, TWO_PI, false);
}

bool MeasValuesT::isHeightUsable() const
{
    return isValidDouble(v) && isValidDouble(slopeDistance) && isValidDouble(targetHeight);
}
