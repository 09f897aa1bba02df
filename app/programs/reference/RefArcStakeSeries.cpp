/*
 * Divides an arc into equal stake-out steps and walks a position along them. The figure's angle
 * goes into refArcDivide, which turns the increment into a step angle and fills the series; its
 * count, share and step length then feed the first position and the forward and back steps.
 * Nothing is remembered here, so the caller carries the current position and the last regular one
 * from call to call.
 */
#include "app/programs/reference/RefArcStakeSeries.h"

#include <cmath>

#include "app/programs/reference/RLICoordPointC.h"

namespace
{
constexpr TEXT_ID REFSER_FIRST_TEXT = 174;
// A remainder this close to a whole step is one more step; a forward step
// ending this close to the end ends on it; a back step may fall this far
// below the first position.
constexpr double REFSER_MM = 0.001;
// Back from the start point itself is no step.
constexpr double REFSER_AT_START = 1e-5;
// A count that would not fit the stored step count is refused.
constexpr double REFSER_MAX_COUNT = 2.0e9;
constexpr double REFSER_TWO_PI = 2.0 * M_PI;

// Not-a-number and infinities fail as well as the marker for a missing value, so one test after a
// calculation also catches a division by zero.
bool refserHas(double v)
{
    return std::isfinite(v) && v < INVALID_DOUBLE && v > -INVALID_DOUBLE;
}

double refserBearing(const RLICoordPointC& from, const RLICoordPointC& to)
{
    // Easting comes first, so the angle counts clockwise from north; the negative western half is
    // then lifted into 0 to 2 pi.
    const double b = std::atan2(to.easting - from.easting, to.northing - from.northing);
    return b < 0.0 ? b + REFSER_TWO_PI : b;
}
} // namespace

std::int32_t refArcDistributionMode(std::int32_t mode)
{
    return mode >= REF_ARC_END && mode < REF_ARC_DISTRIBUTIONS ? mode : REF_ARC_END;
}

TEXT_ID refArcDistributionText(std::int32_t mode)
{
    return static_cast<TEXT_ID>(REFSER_FIRST_TEXT + refArcDistributionMode(mode));
}

const char* refArcDistributionKeyword(std::int32_t mode)
{
    static const char* const WORDS[REF_ARC_DISTRIBUTIONS] = {"END", "START", "EQUAL", "STARTEND"};
    return WORDS[refArcDistributionMode(mode)];
}

std::int32_t refArcDistributionLeft(std::int32_t mode)
{
    // END goes to START, START to EQUAL and EQUAL to END, the exact reverse of the right key.
    switch (mode)
    {
    case REF_ARC_START:
        return REF_ARC_EQUAL;
    case REF_ARC_EQUAL:
        return REF_ARC_END;
    default:
        return REF_ARC_START;
    }
}

std::int32_t refArcDistributionRight(std::int32_t mode)
{
    switch (mode)
    {
    case REF_ARC_EQUAL:
        return REF_ARC_START;
    case REF_ARC_START:
        return REF_ARC_END;
    default:
        return REF_ARC_EQUAL;
    }
}

double refArcFigureAngle(std::int32_t arcMethod, const RLICoordPointC& centre, const RLICoordPointC& start,
                         const RLICoordPointC& end)
{
    if (arcMethod == 2 || arcMethod == 3)
        return REFSER_TWO_PI;
    if (arcMethod < 4 || arcMethod > 6 || !centre.isPlanValid() || !start.isPlanValid() || !end.isPlanValid())
        return INVALID_DOUBLE;
    // Clockwise (increasing bearing) from the start to the end.
    const double a = refserBearing(centre, end) - refserBearing(centre, start);
    // A start at 350 degrees and an end at 20 give -330, lifted to 30. Start and end on one
    // bearing give 0, which refArcDivide later refuses.
    return a < 0.0 ? a + REFSER_TWO_PI : a;
}

double refArcStepAngle(std::int32_t kind, double increment, double radius)
{
    if (!refserHas(increment) || !refserHas(radius))
        return INVALID_DOUBLE;
    switch (kind)
    {
    case REF_ARC_BY_LENGTH:
    {
        // The tiny addend keeps a zero radius from dividing by zero and is lost in rounding at
        // ordinary radii.
        const double angle = increment / (radius + 1e-16);
        return refserHas(angle) ? angle : INVALID_DOUBLE;
    }
    case REF_ARC_BY_CHORD:
    {
        // Cosine rule in the triangle of two radii and the chord: R = 10 and c = 10 give (200 -
        // 100) / 200 = 0.5, so 60 degrees.
        const double twoR2 = 2.0 * radius * radius;
        const double cosine = (twoR2 - increment * increment) / twoR2;
        // A chord longer than the diameter has no angle.
        return refserHas(cosine) && cosine >= -1.0 && cosine <= 1.0 ? std::acos(cosine) : INVALID_DOUBLE;
    }
    case REF_ARC_BY_ANGLE:
        return increment;
    default:
        return INVALID_DOUBLE;
    }
}

bool refArcDivide(std::int32_t kind, double increment, double radius, double figureAngle, RefArcSeriesT& series)
{
    // A figure without angle (an arc method that stakes nothing) divides
    // into nothing: no count to share a remainder by.
    if (!refserHas(figureAngle))
        return false;
    const double total = figureAngle * radius;
    series.total = refserHas(total) ? total : INVALID_DOUBLE;
    const double stepAngle = refArcStepAngle(kind, increment, radius);
    if (!refserHas(stepAngle) || !refserHas(series.total))
        return false;
    // For a chord or an angle this is the length along the arc, not the chord itself, because
    // positions are arc lengths.
    const double step = kind == REF_ARC_BY_LENGTH ? increment : stepAngle * radius;
    if (!refserHas(step) || !(step > 0.0) || !(step <= series.total) || !(stepAngle > 0.0))
        return false;
    // Squaring the chord loses its sign, so a negative one would otherwise pass with a valid
    // angle.
    if (kind == REF_ARC_BY_CHORD && !(increment > 0.0))
        return false;
    // With 1 radian, R = 100 and L = 30 the step angle is 0.3: count 3, remainder 0.1 radian,
    // which is 10 m.
    double count = std::trunc(figureAngle / stepAngle);
    if (!refserHas(count) || count >= REFSER_MAX_COUNT)
        return false;
    double remainder = std::fmod(figureAngle, stepAngle);
    // An exact division can come out one step short: 0.3 by 0.1 truncates to 2 and leaves almost
    // 0.1. At R = 100 that is within 1 mm of the 10 m step, so it becomes 3 steps without
    // remainder.
    if (std::fabs(step - remainder * radius) < REFSER_MM)
    {
        remainder = 0.0;
        count += 1.0;
    }
    // Only rounding leaves no whole step here; nothing divides by it.
    if (!(count >= 1.0))
        return false;
    series.count = static_cast<std::int32_t>(count);
    series.remainder = remainder;
    series.stepAngle = stepAngle;
    series.stepLength = step;
    // Kept in radians per step; the position functions multiply it by the radius.
    series.share = remainder / count;
    return true;
}

double refArcFirstPosition(std::int32_t mode, double step, std::int32_t count, double share, double radius)
{
    // The whole remainder as a length. With s = 30, n = 3 and a rest of 10 the first position is
    // 30 for END, 40 for START, 33.333 for EQUAL and 35 for STARTEND.
    const double rest = count * share * radius;
    switch (mode)
    {
    case REF_ARC_START:
        return rest + step;
    case REF_ARC_EQUAL:
        return share * radius + step;
    case REF_ARC_STARTEND:
        return rest / 2.0 + step;
    default:
        return step;
    }
}

double refArcStepForward(double p, std::int32_t mode, double step, double share, double radius, double total,
                         double& lastRegular)
{
    if (!refserHas(p) || !refserHas(total) || !refserHas(step) || !refserHas(share) || !refserHas(radius) ||
        !(p < total))
        return p;
    const double by = mode == REF_ARC_EQUAL ? step + share * radius : step;
    const double next = p + by;
    // With T = 100 and s = 30, going on from 90 would reach 120, so it ends on 100 and 90 is kept.
    // The exact total is returned because refArcStepBack recognises the end by equality.
    if (total - next < REFSER_MM || next > total)
    {
        lastRegular = p;
        return total;
    }
    return next;
}

double refArcStepBack(double p, std::int32_t mode, double step, std::int32_t count, double share, double radius,
                      double total, double lastRegular)
{
    if (!refserHas(p) || !(p > REFSER_AT_START))
        return p;
    // The last step may have been a short one, so subtracting a full step from 100 would give 70
    // and skip 90. Without a kept position p stays.
    if (p == total)
        return refserHas(lastRegular) ? lastRegular : p;
    if (!refserHas(step) || !refserHas(share) || !refserHas(radius))
        return p;
    const double by = mode == REF_ARC_EQUAL ? step + share * radius : step;
    const double first = refArcFirstPosition(mode, step, count, share, radius);
    const double back = p - by;
    // A step too far is dropped, not cut to the first position. The tolerance absorbs rounding
    // from repeated adding and subtracting.
    return back < first - REFSER_MM ? p : back;
}
