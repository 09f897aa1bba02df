/*
 * Computes circle centres, line intersections and the sense of a turn from plan coordinates,
 * without keeping any state. The centre from three points is found by crossing the perpendicular
 * bisectors of two chords, which chains directionAndDistance, refArcReduced and intersectLines.
 * The centre from a chord and radius goes its own way with bearings, so angles must not be passed
 * between the two groups unconverted. Heights take no part in the geometry; a centre takes over
 * the height of the first or start point.
 */
#include "app/programs/reference/RefArcConstruction.h"

#include <cmath>

#include "app/services/GmpGeometry.h"
#include "platform/CoreTypes.h"

namespace
{
constexpr double REFARC_PI = 3.141592653589793;
constexpr double REFARC_TWO_PI = 2.0 * REFARC_PI;
constexpr double REFARC_HALF_PI = REFARC_PI / 2.0;
// Used for angles in radians and also for the difference of two slopes in intersectLines.
constexpr double REFARC_ANGLE_EPS = 1e-9;
// The slope that stands for a line running north-south.
constexpr double REFARC_STEEP = 1e20;
// How far the radius may fall short of half the chord and still give the
// half circle: the radius dialog's own tolerance.
constexpr double REFARC_RADIUS_SLACK = 0.00001;

bool refArcHas(double v)
{
    return v < INVALID_DOUBLE && v > -INVALID_DOUBLE;
}

bool refArcPlan(const RLICoordPointC& p)
{
    return refArcHas(p.easting) && refArcHas(p.northing);
}

// Near pi/2 the tangent is huge and changes sign. One fixed value for north and south makes two
// such lines compare as parallel. Only pi/2 and 3 pi/2 are recognised, so the direction must
// already lie in [0, 2 pi).
double refArcSlope(double direction)
{
    if (std::fabs(direction - REFARC_HALF_PI) < REFARC_ANGLE_EPS ||
        std::fabs(direction - 3.0 * REFARC_HALF_PI) < REFARC_ANGLE_EPS)
        return REFARC_STEEP;
    return std::tan(direction);
}

double refArcReduced(double direction)
{
    // fmod keeps the sign of its argument: -pi/2 stays negative and becomes 3 pi/2 below, while 2
    // pi becomes 0.
    double d = std::fmod(direction, REFARC_TWO_PI);
    if (d < 0.0)
        d += REFARC_TWO_PI;
    return d;
}

// The signed distance along a line of the given direction from its point
// to the intersection; no value when they coincide.
double refArcAlong(const RLICoordPointC& at, const RLICoordPointC& from, double lineDirection)
{
    double direction = 0.0;
    double distance = 0.0;
    directionAndDistance(at, from, &direction, &distance);
    // On the line the cosine is 1 ahead of the point and -1 behind it, so an intersection 5 behind
    // gives -5.
    return distance > 0.0 ? distance * std::cos(direction - lineDirection) : INVALID_DOUBLE;
}
} // namespace

void centreFromChord(RLICoordPointC& centre, RLICoordPointC start, RLICoordPointC end, double signedRadius)
{
    // Emptied first, so that each early return leaves a centre without values. Start and end are
    // copies and may be the same object as the centre.
    centre.easting = INVALID_DOUBLE;
    centre.northing = INVALID_DOUBLE;
    centre.height = INVALID_DOUBLE;
    if (!refArcPlan(start) || !refArcPlan(end) || !refArcHas(signedRadius))
        return;
    const double dE = end.easting - start.easting;
    const double dN = end.northing - start.northing;
    const double chord = std::hypot(dN, dE);
    const double radius = std::fabs(signedRadius);
    if (!(chord > 0.0))
        return;
    // The small addend keeps a zero radius from dividing by zero.
    double ratio = chord / (2.0 * radius + 1e-9);
    if (ratio > 1.0)
    {
        // A radius the dialog let pass within its tolerance is the half
        // circle; anything shorter has no centre.
        if (radius < chord / 2.0 - REFARC_RADIUS_SLACK)
            return;
        ratio = 1.0;
    }
    // Half the angle the chord spans at the centre. For a start at 0/0, an end 6 to the north and
    // radius 5 the ratio is 0.6 and half about 36.87 degrees. The bearing to the centre is then
    // 53.13 degrees, which puts it at east 4, north 3; radius -5 gives east -4, north 3.
    const double half = std::asin(ratio);
    double bearing = std::atan2(dE, dN);
    if (bearing < 0.0)
        bearing += REFARC_TWO_PI;
    double direction = signedRadius > 0.0 ? (REFARC_HALF_PI - half) + bearing : (bearing + half) - REFARC_HALF_PI;
    if (direction < 0.0)
        direction += REFARC_TWO_PI;
    centre.easting = start.easting + radius * std::sin(direction);
    centre.northing = start.northing + radius * std::cos(direction);
    centre.height = start.height;
}

double directionAndDistance(const RLICoordPointC& to, const RLICoordPointC& from, double* direction,
                            double* distance)
{
    const double dE = to.easting - from.easting;
    const double dN = to.northing - from.northing;
    if (direction != nullptr)
    {
        // Coincident points also land here and get 3 pi/2, so a caller has to look at the distance
        // before using the direction.
        if (dE == 0.0)
        {
            *direction = dN > 0.0 ? REFARC_HALF_PI : 3.0 * REFARC_HALF_PI;
        }
        else
        {
            *direction = std::atan2(dN, dE);
            // atan2 answers negative angles for points to the south: -3 pi/4 becomes 5 pi/4.
            if (*direction < 0.0)
                *direction += REFARC_TWO_PI;
        }
    }
    const double d = std::hypot(dN, dE);
    if (distance != nullptr)
        *distance = d;
    return d;
}

int intersectLines(RLICoordPointC& out, const RLICoordPointC& a, double dirA, const RLICoordPointC& b, double dirB,
                   double* alongA, double* alongB)
{
    out.clear();
    if (alongA != nullptr)
        *alongA = INVALID_DOUBLE;
    if (alongB != nullptr)
        *alongB = INVALID_DOUBLE;
    if (!refArcPlan(a) || !refArcPlan(b) || !refArcHas(dirA) || !refArcHas(dirB))
        return REF_ARC_NO_PLAN;
    const double tA = refArcSlope(dirA);
    const double tB = refArcSlope(dirB);
    // Opposite directions have the same slope and count as parallel too.
    if (std::fabs(tA - tB) < REFARC_ANGLE_EPS)
        return REF_ARC_PARALLEL;
    double x = 0.0;
    double y = 0.0;
    if (std::fabs(std::fabs(std::atan(tA)) - REFARC_HALF_PI) < REFARC_ANGLE_EPS)
    {
        // With line a running north-south its slope cannot give the northing, so east comes from a
        // and north from line b.
        x = a.easting;
        y = (x - b.easting) * tB + b.northing;
    }
    else
    {
        // Slope 1 through 0/0 and slope -1 through east 4, north 0 give x = 4 / 2 = 2 and y = 2.
        // If b is the steep line, its slope outweighs the other terms and x becomes b's easting.
        x = ((b.northing - a.northing) + tA * a.easting - tB * b.easting) / (tA - tB);
        y = (x - a.easting) * tA + a.northing;
    }
    out.easting = x;
    out.northing = y;
    if (alongA != nullptr)
        *alongA = refArcAlong(out, a, dirA);
    if (alongB != nullptr)
        *alongB = refArcAlong(out, b, dirB);
    return REF_ARC_OK;
}

int centreFromThreePoints(RLICoordPointC& out, RLICoordPointC first, RLICoordPointC second, RLICoordPointC third)
{
    if (!refArcPlan(first) || !refArcPlan(second) || !refArcPlan(third))
        return REF_ARC_NO_PLAN;
    double d1 = 0.0;
    double d2 = 0.0;
    // A chord of no length has no direction, so no bisector.
    if (directionAndDistance(third, first, &d1, nullptr) == 0.0 ||
        directionAndDistance(second, third, &d2, nullptr) == 0.0)
        return REF_ARC_PARALLEL;
    RLICoordPointC m1;
    m1.easting = (first.easting + third.easting) / 2.0;
    m1.northing = (first.northing + third.northing) / 2.0;
    RLICoordPointC m2;
    m2.easting = (third.easting + second.easting) / 2.0;
    m2.northing = (third.northing + second.northing) / 2.0;
    RLICoordPointC crossing;
    // For first 0/0, third 2/2 and second 4/0 the bisectors start at 1/1 and 3/1 with slopes -1
    // and 1 and meet at 2/0. Points on one straight line give parallel bisectors, and that code is
    // passed on. The turned directions are reduced because refArcSlope needs them in range.
    const int code = intersectLines(crossing, m1, refArcReduced(d1 + REFARC_HALF_PI), m2,
                                    refArcReduced(d2 + REFARC_HALF_PI), nullptr, nullptr);
    if (code != REF_ARC_OK)
        return code;
    out.easting = crossing.easting;
    out.northing = crossing.northing;
    out.height = first.height;
    return REF_ARC_OK;
}

bool turnsClockwise(RLICoordPointC first, RLICoordPointC second, RLICoordPointC third)
{
    double d1 = 0.0;
    double d2 = 0.0;
    directionAndDistance(third, first, &d1, nullptr);
    directionAndDistance(second, third, &d2, nullptr);
    // Directions count counter-clockwise, so going north (pi/2) and then east (0) is a clockwise
    // turn. A straight way has no difference and answers false.
    return angleDifference(d1, d2) < 0.0;
}
