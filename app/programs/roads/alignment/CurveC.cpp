/*
 * Builds a circular arc from two end points and a signed radius, then answers for its length, its
 * end directions, the point at a distance along it and the position of a point against it.
 * setFromPoints has to succeed first, since it stores the length, radius, half-circle mark and end
 * points that the queries share. Directions, points and projections take the centre from
 * centreFor, while centerPoint works it out by its own trigonometry. In the plan a positive radius
 * turns right, a negative one left, and offsets are positive to the right.
 */
#include "app/programs/roads/alignment/CurveC.h"

#include "app/services/GmpGeometry.h"

namespace
{
constexpr double CURVE_AT_START = 0.0001;
constexpr double CURVE_CHORD_RATIO_LIMIT = 1.00001;
constexpr double CURVE_HALF_CIRCLE_RATIO = 0.99999;
// The literals the centre for the stake-out is computed with.
constexpr double CURVE_TWO_PI_LITERAL = 6.28318530717958;
constexpr double CURVE_HALF_PI_LITERAL = 1.570796326794895;

void curvePut(double* out, double value)
{
    if (out != nullptr)
        *out = value;
}
} // namespace

CurveC::CurveC()
{
    m_kind = SEGMENT_CURVE;
}

int CurveC::setFromPoints(const GmpPointC& start, const GmpPointC& end, double radius)
{
    if (!hasPlanCoordinates(start) || !hasPlanCoordinates(end))
        return 0;
    if (arePointsEqual(start.getX(), start.getY(), end.getX(), end.getY(), nullptr))
        return 0;
    // A missing radius would pass the chord test and curvePut the centre beyond
    // any survey; a zero one has no circle.
    if (!isRoadNumber(radius) || radius == 0.0)
        return 0;
    const double c = planDistance(start.getX(), start.getY(), end.getX(), end.getY());
    const double halfChord = c / 2.0;
    // The chord may exceed the diameter by 0.001 %: 200.001 on radius 100 gives 1.000005 and
    // passes, 200.01 gives 1.00005 and is refused.
    if (!isRoadNumber(c) || halfChord / std::fabs(radius) > CURVE_CHORD_RATIO_LIMIT)
        return 0;
    double u = halfChord / radius;
    bool half = false;
    if (std::fabs(u) > CURVE_HALF_CIRCLE_RATIO)
    {
        // Clamping keeps asin within its domain, where 1.000005 would give NaN, and preserves the
        // sign of a left-hand arc.
        u = u < 0.0 ? -1.0 : 1.0;
        half = true;
    }
    // u and radius share their sign, so the length is positive for both turns: chord 100 on radius
    // -100 gives u = -0.5 and 2 * -0.5236 * -100 = 104.72.
    const double length = 2.0 * std::asin(u) * radius;
    if (!isRoadNumber(length))
        return 0;
    // Members change only after the last check, so a refused call leaves the earlier arc whole.
    m_length = length;
    m_radius = radius;
    m_halfCircle = half;
    storePoints(start, end);
    return 1;
}

// The radius is an argument because pointAt passes it negated for a profile; its sign decides on
// which side of the chord the centre lies.
bool CurveC::centreFor(double radius, GmpPointC& centre) const
{
    centre.clear();
    if (!isRoadNumber(radius) || !hasPlanCoordinates(m_startPoint) || !hasPlanCoordinates(m_endPoint))
        return false;
    if (m_halfCircle)
    {
        // The setter gave this curve the length of a half circle: its centre
        // is the chord's midpoint, so that points, projections and
        // directions agree with that length.
        centre.setX((m_startPoint.getX() + m_endPoint.getX()) / 2.0);
        centre.setY((m_startPoint.getY() + m_endPoint.getY()) / 2.0);
        return true;
    }
    if (arcFromChord(&m_startPoint, &m_endPoint, radius, nullptr, nullptr, nullptr, &centre, nullptr, nullptr) == 0)
    {
        centre.clear();
        return false;
    }
    return hasPlanCoordinates(centre);
}

int CurveC::centerPoint(GmpPointC& out) const
{
    out.setX(INVALID_DOUBLE);
    out.setY(INVALID_DOUBLE);
    if (!isRoadNumber(m_radius) || !hasPlanCoordinates(m_startPoint) || !hasPlanCoordinates(m_endPoint))
        return 0;
    if (m_halfCircle)
    {
        GmpPointC centre;
        if (!centreFor(m_radius, centre))
            return 0;
        out.setX(centre.getX());
        out.setY(centre.getY());
        return 1;
    }
    const double dx = m_endPoint.getX() - m_startPoint.getX();
    const double dy = m_endPoint.getY() - m_startPoint.getY();
    const double c = std::sqrt(dx * dx + dy * dy);
    const double r = std::fabs(m_radius);
    const double a = std::asin(c / (2.0 * r + 0.000000001));
    double beta = std::atan2(dx, dy);
    if (beta < 0.0)
        beta += CURVE_TWO_PI_LITERAL;
    // The centre lies a quarter turn less a from the chord's bearing, to the right for a positive
    // radius. From (0, 0) to (0, 100) with radius 100: beta = 0, a = 0.5236, gamma = 1.0472,
    // centre (86.6, 50).
    double gamma = m_radius > 0.0 ? beta + CURVE_HALF_PI_LITERAL - a : beta + a - CURVE_HALF_PI_LITERAL;
    if (gamma < 0.0)
        gamma += CURVE_TWO_PI_LITERAL;
    const double x = m_startPoint.getX() + r * std::sin(gamma);
    const double y = m_startPoint.getY() + r * std::cos(gamma);
    if (!isRoadNumber(x) || !isRoadNumber(y))
        return 0;
    out.setX(x);
    out.setY(y);
    return 1;
}

double CurveC::length(PathKind mode)
{
    return mode == PATH_VERTICAL ? SegmentC::length(mode) : m_length;
}

double CurveC::directionAtEnd(const GmpPointC& end) const
{
    GmpPointC centre;
    if (!centreFor(m_radius, centre))
        return INVALID_DOUBLE;
    double theta = 0.0;
    computeBearing(&end, &centre, &theta, nullptr);
    // The tangent is square to the radius: a right-hand arc runs clockwise about its centre, hence
    // minus a quarter turn.
    theta += m_radius > 0.0 ? -GMP_PI / 2.0 : GMP_PI / 2.0;
    normalizeAngle(theta);
    return theta;
}

double CurveC::startAzimuth()
{
    return directionAtEnd(m_startPoint);
}

double CurveC::endAzimuth()
{
    return directionAtEnd(m_endPoint);
}

int CurveC::pointAt(double s, double offset, GmpPointC* out, PathKind mode)
{
    if (mode != PATH_HORIZONTAL && mode != PATH_VERTICAL)
        return 1;
    if (!isRoadNumber(s) || !isRoadNumber(offset))
        return 1;
    // A profile runs its chainage to the right: a sag (positive radius)
    // turns left there.
    const double r = mode == PATH_HORIZONTAL ? m_radius : -m_radius;
    GmpPointC centre;
    if (!centreFor(r, centre))
        return 1;
    double x = INVALID_DOUBLE;
    double y = INVALID_DOUBLE;
    if (mode == PATH_HORIZONTAL)
    {
        double thetaStart = 0.0;
        computeBearing(&m_startPoint, &centre, &thetaStart, nullptr);
        // Arc length over signed radius is the angle travelled: s = 50 turns 0.5 rad clockwise on
        // radius 100, counter-clockwise on -100.
        const double theta = thetaStart - s / r;
        // Going right leads towards the centre of a right-hand arc and away from that of a
        // left-hand one: offset 3 gives 97 on radius 100 and 103 on -100.
        const double d = r > 0.0 ? std::fabs(m_radius) - offset : std::fabs(m_radius) + offset;
        x = centre.getX() + d * std::cos(theta);
        y = centre.getY() + d * std::sin(theta);
    }
    else
    {
        // In the profile s is a chainage difference, not a length along the arc, and the offset is
        // added to the height.
        x = m_startPoint.getX() + s;
        if (circleOrdinate(&y, x, &centre, r) == 0)
            return 1;
        y += offset;
    }
    if (!isRoadNumber(x) || !isRoadNumber(y))
        return 1;
    if (out != nullptr)
    {
        out->setX(x);
        out->setY(y);
    }
    return 0;
}

int CurveC::projectPoint(const GmpPointC& p, PathKind mode, GmpPointC* out, double* along, double* offset,
                         double* direction)
{
    if (mode == PATH_VERTICAL)
    {
        curvePut(along, 0.0);
        curvePut(offset, 0.0);
        curvePut(direction, 0.0);
        return RESULT_BESIDE;
    }
    if (mode != PATH_HORIZONTAL)
        return RESULT_FAILED;
    // Set first, so that the failure returns leave no stale values with the caller.
    curvePut(along, INVALID_DOUBLE);
    curvePut(offset, INVALID_DOUBLE);
    curvePut(direction, INVALID_DOUBLE);
    GmpPointC centre;
    if (!hasPlanCoordinates(p) || !centreFor(m_radius, centre))
        return RESULT_FAILED;
    const double r = std::fabs(m_radius);
    double thetaP = 0.0;
    double dP = 0.0;
    computeBearing(&p, &centre, &thetaP, &dP);
    double thetaS = 0.0;
    computeBearing(&m_startPoint, &centre, &thetaS, nullptr);
    double delta = thetaS - thetaP;
    if (m_radius < 0.0)
        delta = -delta;
    normalizeAngle(delta);
    // The absolute value keeps s from being negative even ahead of the start, so callers must go
    // by the result code, not the sign.
    const double s = std::fabs(m_radius * delta);
    double o = 0.0;
    double dir = 0.0;
    if (m_radius > 0.0)
    {
        o = r - dP;
        dir = thetaP - GMP_PI / 2.0;
    }
    else
    {
        o = dP - r;
        dir = thetaP + GMP_PI / 2.0;
    }
    normalizeAngle(dir);
    const double footX = centre.getX() + r * std::cos(thetaP);
    const double footY = centre.getY() + r * std::sin(thetaP);
    if (!isRoadNumber(s) || !isRoadNumber(o) || !isRoadNumber(footX) || !isRoadNumber(footY))
        return RESULT_FAILED;
    if (out != nullptr)
    {
        out->setX(footX);
        out->setY(footY);
    }
    curvePut(along, s);
    curvePut(offset, o);
    curvePut(direction, dir);
    if ((s > 0.0 && s < m_length) || (s > -CURVE_AT_START && s < CURVE_AT_START))
        return RESULT_BESIDE;
    // The distance alone cannot tell which end was passed, so locatePoint gets the directions at
    // both ends.
    double startDir = startAzimuth();
    double endDir = endAzimuth();
    return locatePoint(p, startDir, endDir);
}
