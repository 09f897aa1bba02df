/*
 * Places a spiral's clothoid in the plan and keeps the result in one shared record, so repeated
 * questions about the same spiral need no new calculation. The update integrates the end point in
 * local coordinates, finds the turn that lays it on the stored chord, and derives from that turn
 * the end directions, the origin and the tangent intersection. Results are meant to be read after
 * a true return and last until another spiral is asked about.
 */
#include "app/programs/roads/alignment/SpiralFrameT.h"

#include <cmath>

#include "app/programs/roads/alignment/RotationT.h"
#include "app/programs/roads/alignment/SpiralC.h"
#include "app/services/GmpGeometry.h"

namespace
{
constexpr double FRAME_END_POINT_TOLERANCE = 0.01;

// The clothoid's local coordinates, relative to the spiral's start point,
// turned through rot and moved to the start point.
bool frameToPlan(const RoadPointC& start, double rot, double x, double y, RoadPointC& out)
{
    RotationT rotation;
    rotation.setAngles(0.0, 0.0, -rot);
    RoadPointC local(x, y);
    RoadPointC turned;
    if (rotation.rotatePoints(1, &local, &turned, nullptr, 0) == 0)
        return false;
    out.setX(turned.getX() + start.getX());
    out.setY(turned.getY() + start.getY());
    return hasPlanCoordinates(out);
}
} // namespace

SpiralFrameT& spiralFrame()
{
    static SpiralFrameT frame;
    return frame;
}

void SpiralFrameT::reset()
{
    // Only the identity and outcome go; a null spiral matches no caller, so the next update
    // computes everything again.
    spiral = nullptr;
    serial = 0;
    outcome = false;
}

bool SpiralFrameT::update(SpiralC& s)
{
    if (spiral == &s && serial == s.getSerial())
        return outcome;
    // The identity is recorded before the work starts, so a failure is remembered too and the same
    // spiral is refused again without another attempt.
    spiral = &s;
    serial = s.getSerial();
    outcome = false;
    originLength = INVALID_DOUBLE;
    startDirection = INVALID_DOUBLE;
    endDirection = INVALID_DOUBLE;
    originDirection = INVALID_DOUBLE;
    referenceRadius = INVALID_DOUBLE;
    origin.clear();
    tangentIntersection.clear();

    const int type = s.getSpiralType();
    if (type < 0 || type > 3)
        return false;
    const double l = s.length(PATH_HORIZONTAL);
    const double f = s.originLength();
    const double r1 = s.getStartRadius();
    const double r2 = s.getEndRadius();
    RoadPointC& start = s.getStartPoint();
    RoadPointC& end = s.getEndPoint();
    if (!isRoadNumber(l) || !isRoadNumber(f) || !hasPlanCoordinates(start) || !hasPlanCoordinates(end))
        return false;

    double alpha = 0.0;
    computeBearing(&end, &start, &alpha, nullptr);
    double x1 = INVALID_DOUBLE;
    double y1 = INVALID_DOUBLE;
    if (s.integrateLocal(x1, y1, l, f) == 0)
        return false;
    // The chord's bearing in the plan minus its angle in local coordinates gives the azimuth of
    // the clothoid's origin direction.
    double rot = alpha - std::atan2(y1, x1);
    normalizeAngle(rot);

    // A clothoid turns by length / (2 * radius) from its origin. With type 2, f 100, l 60 and r1
    // 500 the start lies 40 along, giving -0.04; types 1 and 3 run towards the origin, hence the
    // half turn.
    double tauStart = 0.0;
    if (type == 2)
        tauStart = -(f - l) / (2.0 * r1);
    else if (type == 1 || type == 3)
        tauStart = f / (2.0 * r1) + GMP_PI;
    double startDir = tauStart + rot;
    normalizeAngle(startDir);

    // The stored end point may lie a little off the clothoid its radii and
    // length give: within 0.01 it is moved onto it, beyond that the spiral
    // cannot be used.
    RoadPointC computedEnd;
    if (!frameToPlan(start, rot, x1, y1, computedEnd))
        return false;
    if (!isWithinTolerance(computedEnd.getX(), end.getX(), FRAME_END_POINT_TOLERANCE) ||
        !isWithinTolerance(computedEnd.getY(), end.getY(), FRAME_END_POINT_TOLERANCE))
        return false;
    end.setX(computedEnd.getX());
    end.setY(computedEnd.getY());

    RoadPointC originPoint;
    if (type == 0)
    {
        originPoint.setX(start.getX());
        originPoint.setY(start.getY());
    }
    else if (type == 1)
    {
        originPoint.setX(end.getX());
        originPoint.setY(end.getY());
    }
    else
    {
        // The origin lies outside the piece: before the start at l - f for type 2 (60 - 100 =
        // -40), beyond the end at f for type 3.
        double xo = INVALID_DOUBLE;
        double yo = INVALID_DOUBLE;
        if (s.integrateLocal(xo, yo, type == 2 ? l - f : f, f) == 0 || !frameToPlan(start, rot, xo, yo, originPoint))
            return false;
    }

    double tauEnd = 0.0;
    if (type == 1)
        tauEnd = GMP_PI;
    else if (type == 3)
        tauEnd = (f - l) / (2.0 * r2) + GMP_PI;
    else
        tauEnd = -f / (2.0 * r2);
    double endDir = tauEnd + rot;
    normalizeAngle(endDir);

    RoadPointC intersection;
    if (intersectLines(&intersection, &start, startDir, &end, endDir, nullptr, nullptr) == 0 ||
        !hasPlanCoordinates(intersection))
        return false;

    originLength = f;
    startDirection = roadNumberOrInvalid(startDir);
    endDirection = roadNumberOrInvalid(endDir);
    origin = originPoint;
    originDirection = rot;
    // For types 1 and 3 the smaller radius is at the start and is met against the direction of
    // travel, so its sign flips.
    referenceRadius = type == 0 || type == 2 ? r2 : -r1;
    tangentIntersection = intersection;
    outcome = isRoadNumber(startDirection) && isRoadNumber(endDirection);
    return outcome;
}
