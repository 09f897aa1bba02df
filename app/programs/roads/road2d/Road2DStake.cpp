/*
 * Works out where a point on a road element has to be staked and how the operator gets there from
 * the instrument. updateStakeChainage picks the station, computeStakePoint passes on to the method
 * for the element's kind, and refreshStakeout reads measurement and station, forms the differences
 * and puts words to them. The members of Road2DDataT carry the results from step to step, so the
 * stake point and the values of readStakeSettings must be in place before refreshStakeout runs.
 * INVALID_DOUBLE marks a missing value and is handed on through the differences instead of being
 * used as a number.
 */
#include <cmath>
#include <cstdio>

#include "app/framework/DevFacade.h"
#include "app/programs/roads/road2d/Road2DDataT.h"
#include "app/services/DirectionWords.h"
#include "app/services/GmpGeometry.h"
#include "app/services/MeasuredValues.h"

// The road 2D stake-out: the point to stake on the element (straights and
// curves in closed form, the spiral by the clothoid series) and the values
// that lead the operator to it.

namespace
{
// The curve code's own constants, kept as literals where its results
// depend on them.
constexpr double ROAD2DSTK_PI = 3.14159265358979;
constexpr double ROAD2DSTK_TOLERANCE = 0.0001;
constexpr double ROAD2DSTK_WORD_THRESHOLD = -1e-6;
constexpr unsigned short ROAD2DSTK_REFLECTOR = 87;
// The order counts: computeStakeoutValues takes the entries at index 1 and 2, read from 523 and
// 524, as parts per million.
constexpr unsigned short ROAD2DSTK_CORRECTIONS[5] = {522, 523, 524, 58, 538};
constexpr unsigned short ROAD2DSTK_PRISM = 130;
constexpr unsigned short ROAD2DSTK_FACE_A = 122;
constexpr unsigned short ROAD2DSTK_FACE_B = 121;
constexpr TEXT_ID ROAD2DSTK_MORE = 16;
constexpr TEXT_ID ROAD2DSTK_LESS = 17;
constexpr TEXT_ID ROAD2DSTK_LEFT = 18;
constexpr TEXT_ID ROAD2DSTK_RIGHT = 19;
constexpr const char* ROAD2DSTK_NO_WORD = "--";

// INVALID_DOUBLE and anything above it count as missing. NaN already fails the comparison; the
// finite test is there for minus infinity, which would pass it.
bool road2dStkValid(double v)
{
    return v < INVALID_DOUBLE && std::isfinite(v);
}

bool road2dStkPlan(const Road2DPointT& p)
{
    return road2dStkValid(p.east) && road2dStkValid(p.north);
}

double road2dStkReduce(double angle)
{
    normalizeAngle(angle);
    return angle;
}

double road2dStkRetry(unsigned short id)
{
    const double value = getCurrentValueRetried(id);
    return road2dStkValid(value) ? value : INVALID_DOUBLE;
}

double road2dStkShown(unsigned short id)
{
    double display = INVALID_DOUBLE;
    double value = INVALID_DOUBLE;
    if (getSysValueOrInvalid(id, VALUE_LAST_MEASUREMENT, display, value) == 0 || !road2dStkValid(value))
        return INVALID_DOUBLE;
    return value;
}

// 1 when the status is 0, 0 when it is 1, unchanged otherwise.
void road2dStkFace(unsigned short id, std::uint8_t& flag)
{
    const short status = devGetStatusOr(id, 0);
    if (status == 0)
        flag = 1;
    else if (status == 1)
        flag = 0;
}

// Without the guard a missing b could give a large negative difference that still passes as a
// valid number.
double road2dStkDifference(double a, double b)
{
    return road2dStkValid(a) && road2dStkValid(b) ? a - b : INVALID_DOUBLE;
}

// The offset of the chosen side (0 on the centre line); an offset without
// value gives no stake point.
bool road2dStkSideOffset(const Road2DDataT& d, double& offset)
{
    // Only the chosen side's offset is looked at, so a missing left offset does not stop a stake
    // point on the right or on the centre line.
    offset = d.stakeSide == ROAD2D_SIDE_LEFT ? d.leftOffset : d.stakeSide == ROAD2D_SIDE_RIGHT ? d.rightOffset : 0.0;
    return road2dStkValid(offset);
}

double road2dStkDistance(const Road2DPointT& a, const Road2DPointT& b)
{
    if (!road2dStkPlan(a) || !road2dStkPlan(b))
        return INVALID_DOUBLE;
    return planDistance(a.east, a.north, b.east, b.north);
}
} // namespace

// Derives a series term from the one before it, so no powers or factorials are needed. The sign
// turns at even k: starting from l, the terms are l*tau/3, -l*tau^2/10, -l*tau^3/42 and
// +l*tau^4/216. The caller has to hand back the same k and the latest term each time.
double clothoidNextTerm(double tau, double term, int& k)
{
    ++k;
    const double sign = ((k - 1) % 2) != 0 ? -1.0 : 1.0;
    return term * tau * (2.0 * k - 1.0) * sign / ((2.0 * k + 1.0) * k);
}

// Sums a clothoid's local coordinates from its straight end: x along the tangent there, y
// sideways, tau the angle turned. A negative a2 flips tau and y but not x, which is how callers
// choose the side. With l = 100 and a2 = 40000, tau is 0.125, x about 99.844 and y about 4.162.
void clothoidCoordinates(double l, double a2, double& x, double& y, double& tau)
{
    x = l;
    y = 0.0;
    double term = l;
    int k = 0;
    tau = l * l / (a2 * 2.0);
    // A term that is no number (A of 0) ends the series at once.
    while (std::fabs(term) > ROAD2DSTK_TOLERANCE)
    {
        // Odd terms belong to y and even ones to x, so the two calls must stay paired and in this
        // order.
        term = clothoidNextTerm(tau, term, k);
        y += term;
        term = clothoidNextTerm(tau, term, k);
        x += term;
    }
}

// Station 3 from a first chainage of 100 at an interval of 20 gives 160 and the text "160.000".
void Road2DDataT::updateStakeChainage()
{
    stakeChainage = stakeStartChainage + stationIndex * chainageInterval;
    // An unusable sum falls back to the first chainage alone, if that has a value.
    if (!road2dStkValid(stakeChainage))
    {
        // A first chainage or interval without value gives no station.
        stakeChainage = road2dStkValid(stakeStartChainage) ? stakeStartChainage : INVALID_DOUBLE;
    }
    if (!road2dStkValid(stakeChainage))
    {
        pointIds[ID_STAKE_CHAINAGE].clear();
        return;
    }
    char text[48] = {};
    std::snprintf(text, sizeof text, "%.3f", stakeChainage);
    pointIds[ID_STAKE_CHAINAGE].assignNarrow(text);
}

// False means an unknown element kind. A known kind returns true even when its data is incomplete,
// so the caller has to look for INVALID_DOUBLE in stakePoint.
bool Road2DDataT::computeStakePoint()
{
    switch (elementKind)
    {
    case ROAD2D_STRAIGHT:
        return stakeOnStraight();
    case ROAD2D_CURVE:
        return stakeOnCurve();
    case ROAD2D_SPIRAL:
        return stakeOnSpiral();
    default:
        return false;
    }
}

// Goes s along the azimuth from start to end, then sideways by the offset. From (0, 0) to east
// 100, north 0, with s = 30 and 5 to the right, the azimuth is pi/2 and the point is east 30,
// north -5. s is not held within the element, so a chainage outside it lands on the extended line.
bool Road2DDataT::stakeOnStraight()
{
    const double s = road2dStkDifference(stakeChainage, startChainage);
    double offset = 0.0;
    if (!road2dStkPlan(startPoint) || !road2dStkPlan(endPoint) || !road2dStkValid(s) ||
        !road2dStkSideOffset(*this, offset))
    {
        stakePoint.east = stakePoint.north = INVALID_DOUBLE;
        return true;
    }
    const double alpha =
        std::fmod(std::atan2(endPoint.east - startPoint.east, endPoint.north - startPoint.north), GMP_TWO_PI);
    double east = startPoint.east + s * std::sin(alpha);
    double north = startPoint.north + s * std::cos(alpha);
    if (stakeSide == ROAD2D_SIDE_LEFT)
    {
        east += leftOffset * std::sin(alpha - GMP_PI / 2.0);
        north += leftOffset * std::cos(alpha - GMP_PI / 2.0);
    }
    else if (stakeSide == ROAD2D_SIDE_RIGHT)
    {
        east += rightOffset * std::sin(alpha + GMP_PI / 2.0);
        north += rightOffset * std::cos(alpha + GMP_PI / 2.0);
    }
    stakePoint.east = east;
    stakePoint.north = north;
    return true;
}

// Finds the centre from chord and radius, then turns about it from the start point. Direction 1
// runs clockwise with the centre on the right, 0 anticlockwise with it on the left. From (0, 0) to
// east 100, north 100 with radius 100, length 157.08, direction 1 and s = 78.54, b is 225 degrees,
// h is 45, the centre is east 100, north 0, phi is 315 and the point is east 29.29, north 70.71.
bool Road2DDataT::stakeOnCurve()
{
    if (stakeCentre != 0)
    {
        stakePoint.east = chordCentre.east;
        stakePoint.north = chordCentre.north;
        return true;
    }
    const double s = road2dStkDifference(stakeChainage, startChainage);
    double offset = 0.0;
    if (!road2dStkPlan(startPoint) || !road2dStkPlan(endPoint) || !road2dStkValid(s) ||
        !road2dStkSideOffset(*this, offset) || !road2dStkValid(elementLength) || !road2dStkValid(radius) ||
        radius == 0.0 ||
        (curveDirection != 0 && curveDirection != 1))
    {
        stakePoint.east = stakePoint.north = INVALID_DOUBLE;
        return true;
    }
    // theta is the angle of the whole arc and h the angle between chord and radius at either end,
    // since the two equal base angles share pi - theta.
    const double theta = elementLength / radius;
    const double h = (GMP_PI - theta) * 0.5;
    const double delta = s / radius;
    // b points from the end back to the start, so adding pi gives the forward chord, from which q
    // swings by h towards the centre.
    const double b = std::fmod(
        std::atan2(startPoint.east - endPoint.east, startPoint.north - endPoint.north) + GMP_TWO_PI, GMP_TWO_PI);
    const double q = curveDirection == 1 ? b + GMP_PI + h : b - h + GMP_PI;
    const double centreEast = startPoint.east + radius * std::sin(q);
    const double centreNorth = startPoint.north + radius * std::cos(q);
    double phi = 0.0;
    double rho = radius;
    // phi points from the centre to the stake point. With the centre on the left, a left offset
    // shortens the radius and a right one lengthens it; the other branch is the reverse.
    if (curveDirection == 0)
    {
        phi = b - h - delta;
        if (stakeSide == ROAD2D_SIDE_LEFT)
            rho = radius - leftOffset;
        else if (stakeSide == ROAD2D_SIDE_RIGHT)
            rho = radius + rightOffset;
    }
    else
    {
        phi = b + delta + h;
        if (stakeSide == ROAD2D_SIDE_LEFT)
            rho = radius + leftOffset;
        else if (stakeSide == ROAD2D_SIDE_RIGHT)
            rho = radius - rightOffset;
    }
    stakePoint.east = centreEast + rho * std::sin(phi);
    stakePoint.north = centreNorth + rho * std::cos(phi);
    return true;
}

// Needs the tangent at the stake point as well as the point, because the offset stands at right
// angles to the curve there and not at its start.
bool Road2DDataT::stakeOnSpiral()
{
    const double s = road2dStkDifference(stakeChainage, startChainage);
    double offset = 0.0;
    if (!road2dStkPlan(startPoint) || !road2dStkPlan(endPoint) || !road2dStkValid(s) ||
        !road2dStkSideOffset(*this, offset) || !road2dStkValid(elementLength) ||
        !road2dStkValid(spiralParameter) || spiralParameter == 0.0 ||
        !road2dStkValid(radius) || radius == 0.0)
    {
        stakePoint.east = stakePoint.north = INVALID_DOUBLE;
        return true;
    }
    const double alpha0 = spiralStartAzimuth(startPoint, endPoint, elementLength, spiralParameter);
    double east = INVALID_DOUBLE;
    double north = INVALID_DOUBLE;
    double tangent = 0.0;
    spiralPointAt(startChainage, stakeChainage, startPoint, endPoint, radius, spiralParameter, alpha0, east, north,
                  tangent);
    if (stakeSide == ROAD2D_SIDE_LEFT)
    {
        east += leftOffset * std::sin(tangent - GMP_PI / 2.0);
        north += leftOffset * std::cos(tangent - GMP_PI / 2.0);
    }
    else if (stakeSide == ROAD2D_SIDE_RIGHT)
    {
        east += rightOffset * std::sin(tangent + GMP_PI / 2.0);
        north += rightOffset * std::cos(tangent + GMP_PI / 2.0);
    }
    const bool usable = road2dStkValid(east) && road2dStkValid(north);
    stakePoint.east = usable ? east : INVALID_DOUBLE;
    stakePoint.north = usable ? north : INVALID_DOUBLE;
    return true;
}

// Works back from the chord between the end points to the tangent at the start, in the direction
// of rising chainage. For a spiral leaving the straight with length 100, parameter 200 and
// direction 1, y is about -4.162, so the tangent lies 0.0417 rad to the left of the chord.
double Road2DDataT::spiralStartAzimuth(const Road2DPointT& start, const Road2DPointT& end, double length,
                                       double parameter) const
{
    double a2 = parameter * parameter;
    // The series starts at the straight end. A spiral that begins at the radius is therefore run
    // backwards, which swaps its side, so the sign depends on direction and starting end together.
    if ((curveDirection == 1 && spiralStartsAtCurve == 0) || (curveDirection == 0 && spiralStartsAtCurve == 1))
        a2 = -a2;
    double x = 0.0;
    double y = 0.0;
    double tau = 0.0;
    clothoidCoordinates(length, a2, x, y, tau);
    const double chord = std::atan2(end.east - start.east, end.north - start.north);
    const double alpha0 =
        spiralStartsAtCurve != 0 ? chord - std::atan2(y, -x) - tau - ROAD2DSTK_PI : chord - std::atan2(-y, x);
    return road2dStkReduce(alpha0);
}

// Turns the local series coordinates into plan coordinates: x goes along alpha and positive y to
// its left, which also lowers the tangent's azimuth. The coordinates hold when origin is the
// straight end and alpha the direction leaving it. The side comes from curveDirection, which
// spiralPointAt swaps for a backward run.
void Road2DDataT::spiralPointFromOrigin(double c0, double c, const Road2DPointT& origin, double parameter,
                                        double alpha, double& east, double& north, double& tangent) const
{
    double a2 = parameter * parameter;
    if (curveDirection == 1)
        a2 = -a2;
    double x = 0.0;
    double y = 0.0;
    double tau = 0.0;
    clothoidCoordinates(c - c0, a2, x, y, tau);
    tangent = road2dStkReduce(alpha - tau);
    east = origin.east + x * std::sin(alpha) - y * std::cos(alpha);
    north = origin.north + x * std::cos(alpha) + y * std::sin(alpha);
}

void Road2DDataT::spiralPointAt(double c0, double c, const Road2DPointT& start, const Road2DPointT& end, double r,
                                double parameter, double alpha0, double& east, double& north, double& tangent)
{
    if (spiralStartsAtCurve == 0)
    {
        spiralPointFromOrigin(c0, c, start, parameter, alpha0, east, north, tangent);
        return;
    }
    // Starting at the radius: from the end point, where the spiral is
    // straight, backwards with the direction flipped.
    const double full = parameter / r * parameter;
    // full is the length between the straight and radius r. Parameter 200 and r = 400 give 100, so
    // a point 30 past the start lies 70 from the end.
    const double s = full - (c - c0);
    // spiralPointFromOrigin reads the member itself, so it is swapped for both calls and put back
    // after them; a return in between would leave the element turning the other way.
    const std::int32_t saved = curveDirection;
    curveDirection = saved == 1 ? 0 : 1;
    double e1 = 0.0;
    double n1 = 0.0;
    double t1 = 0.0;
    // Of this call only t1 is used: alpha0 - t1 is the angle the whole spiral turns, from which
    // beta, the backward direction at the end point, follows.
    spiralPointFromOrigin(0.0, full, start, parameter, alpha0, e1, n1, t1);
    const double beta = road2dStkReduce(2.0 * alpha0 - t1 - ROAD2DSTK_PI);
    double t2 = 0.0;
    spiralPointFromOrigin(0.0, s, end, parameter, beta, east, north, t2);
    curveDirection = saved;
    // t2 runs against the chainage; half a turn brings it round, so that left and right offsets
    // keep their sides.
    tangent = road2dStkReduce(t2 + ROAD2DSTK_PI);
}

// Goes on reading after a failure, so that no field keeps a number from the measurement before;
// the result tells whether the whole set is valid.
bool Road2DDataT::readMeasurement()
{
    const unsigned short ids[5] = {21, 22, 31, 32, 33};
    double* computed[5] = {&hz, &vertical, &slopeDistance, &horizontalDistance, &heightDifference};
    double* shown[5] = {&hzShown, &verticalShown, &slopeDistanceShown, &horizontalDistanceShown,
                        &heightDifferenceShown};
    bool all = true;
    for (int i = 0; i < 5; ++i)
    {
        *computed[i] = road2dStkRetry(ids[i]);
        *shown[i] = road2dStkShown(ids[i]);
        all = all && road2dStkValid(*computed[i]) && road2dStkValid(*shown[i]);
    }
    targetEast = road2dStkRetry(81);
    targetNorth = road2dStkRetry(82);
    targetHeight = road2dStkRetry(83);
    return all && road2dStkValid(targetEast) && road2dStkValid(targetNorth) && road2dStkValid(targetHeight);
}

void Road2DDataT::readStakeSettings()
{
    stakeReflectorHeight = road2dStkRetry(ROAD2DSTK_REFLECTOR);
    for (int i = 0; i < 5; ++i)
        corrections[i] = road2dStkRetry(ROAD2DSTK_CORRECTIONS[i]);
    prismType = devGetStatusOr(ROAD2DSTK_PRISM, -1);
    road2dStkFace(ROAD2DSTK_FACE_A, faceFlag122);
    road2dStkFace(ROAD2DSTK_FACE_B, faceFlag121);
}

// Each result depends on its own inputs, so a missing distance does not cost the turn. The two
// corrections are added as parts per million: 200 with corrections of 30 and 20 becomes 200.01.
void Road2DDataT::computeStakeoutValues()
{
    const bool stakeKnown = road2dStkPlan(station) && road2dStkPlan(stakePoint);
    azimuthToStake = stakeKnown ? std::atan2(stakePoint.east - station.east, stakePoint.north - station.north)
                                : INVALID_DOUBLE;
    // A correction that cannot be read gives no corrected distance (never a
    // distance without it).
    correctedDistance = road2dStkValid(horizontalDistance) && road2dStkValid(corrections[1]) &&
                                road2dStkValid(corrections[2])
                            ? horizontalDistance * ((corrections[2] + corrections[1]) * 1e-6 + 1.0)
                            : INVALID_DOUBLE;
    stakeDistance = road2dStkDistance(station, stakePoint);
    // The reading is turned by half a circle when the vertical angle is above pi with faceFlag121
    // at 1, or at most pi with the flag at 0.
    double turnedHz = hz;
    if (road2dStkValid(hz) && road2dStkValid(vertical) &&
        ((vertical > GMP_PI && faceFlag121 == 1) || (vertical <= GMP_PI && faceFlag121 == 0)))
        turnedHz = hz + GMP_PI;
    if (!road2dStkValid(turnedHz) || !road2dStkValid(azimuthToStake))
        turnAngle = INVALID_DOUBLE;
    else
    {
        // Two full turns keep the sum from going negative for an azimuth from -pi and a reading up
        // to 3 pi. The result is then folded to the shorter way: azimuth -10 degrees and reading
        // 10 give 340, which becomes -20, a turn to the left.
        double d = std::fmod(azimuthToStake - turnedHz + 2.0 * GMP_TWO_PI, GMP_TWO_PI);
        if (d > ROAD2DSTK_PI)
            d -= GMP_TWO_PI;
        else if (d < -ROAD2DSTK_PI)
            d += GMP_TWO_PI;
        turnAngle = d;
    }
    distanceToGo = road2dStkDifference(stakeDistance, correctedDistance);
    graphDistance = road2dStkDistance(station, stakePoint);
    stakeHeightCopy = stakeHeight;
    heightToGo = road2dStkDifference(stakeHeight, targetHeight);
    computeTargetOffsets();
}

// Splits the way from the target to the stake point along and across the line of sight to the
// stake point. With the target at azimuth 0 and distance 50 and the stake point at 0.02 rad and
// 51, it lies 1.00 to the right and 1.01 farther out. Both values stay INVALID_DOUBLE while a
// centre is staked or a point is missing.
void Road2DDataT::computeTargetOffsets()
{
    targetAcross = targetAlong = INVALID_DOUBLE;
    if (stakeCentre != 0)
        return;
    const Road2DPointT target{targetEast, targetNorth, targetHeight};
    if (!road2dStkPlan(station) || !road2dStkPlan(target) || !road2dStkPlan(stakePoint))
        return;
    double at = 0.0;
    double dt = 0.0;
    double as = 0.0;
    double ds = 0.0;
    azimuthDistance(station, target, at, dt);
    azimuthDistance(station, stakePoint, as, ds);
    const double h = as - at;
    targetAcross = std::sin(h) * dt;
    targetAlong = ds - std::cos(h) * dt;
}

// Measurement and station are read first because the differences are formed from them. The
// corrections and face flags are those of the last readStakeSettings call.
void Road2DDataT::refreshStakeout()
{
    readMeasurement();
    readStation();
    computeStakeoutValues();
    // Without a distance the whole way from the station is left to go; the shown copy is taken
    // afterwards so that it agrees.
    if (noDistance != 0)
        distanceToGo = stakeDistance;
    distanceToGoShown = distanceToGo;
    // A value without value shows "--", the turn as well (no direction for
    // a turn that cannot be computed).
    directionWord(turnAngle, ROAD2DSTK_RIGHT, ROAD2DSTK_LEFT, ROAD2DSTK_NO_WORD, false, stakeTexts[WORD_TURN],
                  ROAD2DSTK_WORD_THRESHOLD);
    directionWord(distanceToGo, ROAD2DSTK_MORE, ROAD2DSTK_LESS, ROAD2DSTK_NO_WORD, false,
                  stakeTexts[WORD_DISTANCE], ROAD2DSTK_WORD_THRESHOLD);
    directionWord(heightToGo, ROAD2DSTK_MORE, ROAD2DSTK_LESS, ROAD2DSTK_NO_WORD, false, stakeTexts[WORD_HEIGHT],
                  ROAD2DSTK_WORD_THRESHOLD);
    directionWord(targetAlong, ROAD2DSTK_MORE, ROAD2DSTK_LESS, ROAD2DSTK_NO_WORD, false, stakeTexts[WORD_ALONG],
                  ROAD2DSTK_WORD_THRESHOLD);
    directionWord(targetAcross, ROAD2DSTK_RIGHT, ROAD2DSTK_LEFT, ROAD2DSTK_NO_WORD, false, stakeTexts[WORD_ACROSS],
                  ROAD2DSTK_WORD_THRESHOLD);
}
