/*
 * Adds and subtracts heights and solves one triangle, working from the arguments alone with no
 * stored state. The results chain: baseOffsetOnReflector yields the offset that
 * referenceTargetHeight and remoteHeightOnReflector take as input. Because an unset operand gives
 * an unset result, a gap early in the chain reaches the end as INVALID_DOUBLE and not as a
 * plausible height.
 */
#include "app/programs/height/RemoteHeightCalcC.h"

#include <cmath>

#include "platform/CoreTypes.h"

namespace
{
bool rehCalcValid(double a, double b)
{
    return isValidDouble(a) && isValidDouble(b);
}
} // namespace

double RemoteHeightCalcC::baseOffsetOnReflector(double reflectorHeight, double referenceHeightDifference)
{
    return rehCalcValid(reflectorHeight, referenceHeightDifference) ? reflectorHeight + referenceHeightDifference
                                                                    : INVALID_DOUBLE;
}

double RemoteHeightCalcC::referenceTargetHeight(double baseOffset, double baseHeightDifference)
{
    return rehCalcValid(baseOffset, baseHeightDifference) ? baseOffset - baseHeightDifference : INVALID_DOUBLE;
}

double RemoteHeightCalcC::remoteHeightOnReflector(double heightDifference, double baseOffset,
                                                  double savedReflectorHeight)
{
    // The helper tests two operands, so the third needs its own test.
    if (!rehCalcValid(heightDifference, baseOffset) || !isValidDouble(savedReflectorHeight))
        return INVALID_DOUBLE;
    return heightDifference - baseOffset + savedReflectorHeight;
}

double RemoteHeightCalcC::remoteHeightReflectorless(double heightDifference, double baseHeightDifference)
{
    return rehCalcValid(heightDifference, baseHeightDifference) ? heightDifference - baseHeightDifference
                                                                : INVALID_DOUBLE;
}

double RemoteHeightCalcC::difference(double value, double base)
{
    return rehCalcValid(value, base) ? value - base : INVALID_DOUBLE;
}

double RemoteHeightCalcC::stakeoutDistance(double aimedHeight, double reflectorHeight, double targetHeight)
{
    if (!rehCalcValid(aimedHeight, reflectorHeight) || !isValidDouble(targetHeight))
        return INVALID_DOUBLE;
    return aimedHeight + reflectorHeight - targetHeight;
}

double RemoteHeightCalcC::targetZenith(double zenith, double slopeDistance, double u)
{
    if (!rehCalcValid(zenith, slopeDistance) || !isValidDouble(u))
        return INVALID_DOUBLE;
    // Cosine rule for the side opposite the zenith angle, in radians. With zenith pi/2,
    // slopeDistance 4 and u 3, c is 5.
    const double c = std::sqrt(u * u + slopeDistance * slopeDistance - 2.0 * u * slopeDistance * std::cos(zenith));
    // Written as a negation so that a NaN is refused together with 0, before c becomes a divisor.
    if (!(c > 0.0))
        return INVALID_DOUBLE;
    // Sine rule: in the same example s is 0.6, and the result is pi/2 + 0.6435 = 2.214. A positive
    // u therefore turns the angle downwards.
    const double s = u * std::sin(zenith) / c;
    // Outside -1..1 there is no such target: the zenith stays unset.
    if (!(s >= -1.0 && s <= 1.0))
        return INVALID_DOUBLE;
    return zenith + std::asin(s);
}
