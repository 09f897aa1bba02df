/*
 * Computes points, directions and perpendicular feet on a clothoid between two radii. A setter
 * checks and stores ends, radii, length and a type under a new serial; the geometric queries then
 * update the shared SpiralFrameT, which gives the origin of infinite radius, its direction and the
 * end directions. evaluate integrates from that origin to get a position, and projectPoint calls
 * it repeatedly to walk to the foot. Types 0 and 2 tighten along travel, with the origin at or
 * before the start; types 1 and 3 flatten, with it at or beyond the end.
 */
#include "app/programs/roads/alignment/SpiralC.h"

#include "app/programs/roads/alignment/LineC.h"
#include "app/programs/roads/alignment/SpiralFrameT.h"
#include "app/programs/roads/alignment/XCalculatorC.h"
#include "app/programs/roads/alignment/YCalculatorC.h"
#include "app/services/GmpGeometry.h"

namespace
{
constexpr double SPIRAL_INTEGRAL_TOLERANCE = 0.0000001;
constexpr std::uint16_t SPIRAL_INTEGRAL_LEVELS = 20;
// Closer radii are turned down because originLength and the parameter divide by their difference.
constexpr double SPIRAL_EQUAL_RADII = 0.0001;
constexpr double SPIRAL_NEAR_ORIGIN = 0.000001;
constexpr double SPIRAL_ORIGIN_RADIUS = 1000000.0;
// Slack at either end, so that a rounding error in a step does not count as leaving the spiral.
constexpr double SPIRAL_END_MARGIN = 0.0002;
constexpr double SPIRAL_STEP_CONVERGED = 0.000001;
constexpr double SPIRAL_ON_START = 0.001;
// A point near a centre of curvature can make the steps alternate for ever.
constexpr int SPIRAL_MAX_STEPS = 100;

// Every spiral, and every setting of one, gets its own number, so that the
// frame never takes a spiral for the one it was computed for.
std::uint64_t s_spiralNextSerial = 0;

// A radius as a spiral takes it: INVALID_DOUBLE is infinite; NaN, the
// infinities and zero are no radius.
bool spiralIsReadableRadius(double r)
{
    return r == INVALID_DOUBLE || (isRoadNumber(r) && r != 0.0);
}

bool spiralBothIntegrals(double c, double from, double to, double& x, double& y)
{
    XCalculatorC cx(c);
    YCalculatorC cy(c);
    const bool okX = cx.integrate(x, from, to, SPIRAL_INTEGRAL_TOLERANCE, SPIRAL_INTEGRAL_LEVELS);
    const bool okY = cy.integrate(y, from, to, SPIRAL_INTEGRAL_TOLERANCE, SPIRAL_INTEGRAL_LEVELS);
    if (!okX || !okY || !isRoadNumber(x) || !isRoadNumber(y))
    {
        // One failed integral voids both, so no caller can pair a good x with a bad y.
        x = INVALID_DOUBLE;
        y = INVALID_DOUBLE;
        return false;
    }
    return true;
}

void spiralPut(double* out, double value)
{
    if (out != nullptr)
        *out = value;
}

double spiralDirectionTo(const GmpPointC& from, const GmpPointC& to)
{
    double a = 0.0;
    computeBearing(&to, &from, &a, nullptr);
    return a;
}
} // namespace

SpiralC::SpiralC()
{
    m_kind = SEGMENT_SPIRAL;
    takeSerial();
}

SpiralC::~SpiralC() = default;

void SpiralC::takeSerial()
{
    m_serial = ++s_spiralNextSerial;
}

// Turns down two infinite radii, radii of equal size, a zero length and a total turn above a
// quarter circle. The sign of the length does not matter; setFromPoints stores its absolute value.
int SpiralC::checkParameters(double startRadius, double endRadius, double length)
{
    if (!spiralIsReadableRadius(startRadius) || !spiralIsReadableRadius(endRadius))
        return 0;
    if (!isValidDouble(startRadius) && !isValidDouble(endRadius))
        return 0;
    if (!isRoadNumber(length))
        return 0;
    const double a = std::fabs(startRadius);
    const double b = std::fabs(endRadius);
    const double l = std::fabs(length);
    if (a == b || l <= 0.0)
        return 0;
    double tau = 0.0;
    if (isValidDouble(startRadius) && isValidDouble(endRadius))
    {
        const double r = a - b;
        // The total turn: radii 200 and 100 with length 50 give 0.5 * (0.25 - 1) = -0.375 rad; the
        // sign is dropped below.
        tau = 0.5 * (l * b / (r * a) - l * a / (r * b));
    }
    else
    {
        tau = l / (2.0 * (isValidDouble(startRadius) ? a : b));
    }
    // Taken as it is: reduced to a half turn first, a spiral turning more
    // than a full circle would pass.
    return isRoadNumber(tau) && std::fabs(tau) <= GMP_PI / 2.0 ? 1 : 0;
}

int SpiralC::setFromPoints(const GmpPointC& start, const GmpPointC& end, double startRadius, double endRadius,
                           double length)
{
    // Taken before the checks, so even a refused call gets a new number. The fields are written
    // only after the last check, so a refused call leaves the earlier spiral in place.
    takeSerial();
    if (!hasPlanCoordinates(start) || !hasPlanCoordinates(end))
        return 0;
    if (arePointsEqual(start.getX(), start.getY(), end.getX(), end.getY(), nullptr))
        return 0;
    if (checkParameters(startRadius, endRadius, length) == 0)
        return 0;
    const bool r1 = isValidDouble(startRadius);
    const bool r2 = isValidDouble(endRadius);
    int type = TYPE_UNSET;
    if (!r1)
        type = 0;
    else if (!r2)
        type = 1;
    else
    {
        if (std::fabs(startRadius - endRadius) < SPIRAL_EQUAL_RADII)
            return 0;
        type = std::fabs(startRadius) > std::fabs(endRadius) ? 2 : 3;
    }
    storePoints(start, end);
    m_startRadius = startRadius;
    m_endRadius = endRadius;
    m_length = std::fabs(length);
    m_spiralType = type;
    return 1;
}

int SpiralC::setFromParameter(const GmpPointC& start, const GmpPointC& end, double startRadius, double endRadius,
                              double parameter)
{
    double length = INVALID_DOUBLE;
    if (spiralIsReadableRadius(startRadius) && spiralIsReadableRadius(endRadius) && isRoadNumber(parameter))
    {
        // In a clothoid the squared parameter is length times radius, with R1 * R2 / (R1 - R2) as
        // the radius when both are finite: 200, 100 and parameter 100 give 10000 / 200 = 50. Equal
        // radii end up as length 0, which setFromPoints refuses.
        const double a2 = parameter * parameter;
        const bool r1 = isValidDouble(startRadius);
        const bool r2 = isValidDouble(endRadius);
        if (r1 && r2)
            length = a2 / std::fabs(startRadius * endRadius / (startRadius - endRadius));
        else if (r1)
            length = a2 / std::fabs(startRadius);
        else if (r2)
            length = a2 / std::fabs(endRadius);
        length = roadNumberOrInvalid(length);
    }
    return setFromPoints(start, end, startRadius, endRadius, length);
}

// The distance from the origin of infinite radius to the tighter end. Radii 200 and 100 over
// length 50 give 200 * 50 / 100 = 100, so the start lies 50 from the origin. With one infinite
// radius the origin is an end of the spiral itself.
double SpiralC::originLength() const
{
    const double l = m_length;
    switch (m_spiralType)
    {
    case 0:
    case 1:
        return l;
    case 2:
        return roadNumberOrInvalid(std::fabs(m_startRadius * l / (m_startRadius - m_endRadius)));
    case 3:
        return roadNumberOrInvalid(std::fabs(m_endRadius * l / (m_endRadius - m_startRadius)));
    default:
        return INVALID_DOUBLE;
    }
}

double SpiralC::getParameter() const
{
    double effective = INVALID_DOUBLE;
    switch (m_spiralType)
    {
    case 0:
        effective = std::fabs(m_endRadius);
        break;
    case 1:
        effective = std::fabs(m_startRadius);
        break;
    case 2:
    case 3:
        effective = std::fabs(m_startRadius * m_endRadius / (m_startRadius - m_endRadius));
        break;
    default:
        return INVALID_DOUBLE;
    }
    return roadNumberOrInvalid(std::sqrt(m_length * effective));
}

int SpiralC::turnsRight() const
{
    if ((isValidDouble(m_startRadius) && m_startRadius < 0.0) || (isValidDouble(m_endRadius) && m_endRadius < 0.0))
        return 0;
    return 1;
}

bool SpiralC::isValid()
{
    return spiralFrame().update(*this);
}

double SpiralC::frameStartDirection()
{
    // Updated on every call, since the shared frame may hold the values of another spiral.
    SpiralFrameT& frame = spiralFrame();
    return frame.update(*this) ? frame.startDirection : INVALID_DOUBLE;
}

double SpiralC::frameEndDirection()
{
    SpiralFrameT& frame = spiralFrame();
    return frame.update(*this) ? frame.endDirection : INVALID_DOUBLE;
}

bool SpiralC::originPoint(GmpPointC& out)
{
    out.clear();
    SpiralFrameT& frame = spiralFrame();
    if (!frame.update(*this))
        return false;
    out.setX(frame.origin.getX());
    out.setY(frame.origin.getY());
    return true;
}

bool SpiralC::tangentIntersection(GmpPointC& out)
{
    out.clear();
    SpiralFrameT& frame = spiralFrame();
    if (!frame.update(*this))
        return false;
    out.setX(frame.tangentIntersection.getX());
    out.setY(frame.tangentIntersection.getY());
    return true;
}

double SpiralC::startAzimuth()
{
    return frameStartDirection();
}

double SpiralC::endAzimuth()
{
    return frameEndDirection();
}

double SpiralC::length(PathKind mode)
{
    return mode == PATH_VERTICAL ? INVALID_DOUBLE : m_length;
}

int SpiralC::integrateLocal(double& x, double& y, double s, double f) const
{
    x = INVALID_DOUBLE;
    y = INVALID_DOUBLE;
    if (!isRoadNumber(s) || !isRoadNumber(f) || !isRoadNumber(m_length))
        return 0;
    switch (m_spiralType)
    {
    case 0:
    case 2:
        return spiralBothIntegrals(-2.0 * m_endRadius * f, f - m_length, f - m_length + s, x, y) ? 1 : 0;
    case 1:
    case 3:
        return spiralBothIntegrals(2.0 * m_startRadius * f, f, f - s, x, y) ? 1 : 0;
    default:
        return 0;
    }
}

int SpiralC::originCoordinates(double& x, double& y, double v, double f, double referenceRadius) const
{
    x = INVALID_DOUBLE;
    y = INVALID_DOUBLE;
    double r = INVALID_DOUBLE;
    if (m_spiralType == 1 || m_spiralType == 3)
        r = m_startRadius;
    else if (m_spiralType == 0 || m_spiralType == 2)
        r = m_endRadius;
    if (!isRoadNumber(r) || !isRoadNumber(f) || !isRoadNumber(v) || !isRoadNumber(referenceRadius))
        return 1;
    // 2 * r * f is twice the squared parameter in size; its absolute value gives one shape for
    // both turns, and the side is put on y afterwards.
    if (!spiralBothIntegrals(std::fabs(2.0 * r * f), 0.0, v, x, y))
        return 1;
    if (referenceRadius * v < 0.0)
        y = -y;
    return 0;
}

int SpiralC::directionAt(double& direction, double s, double* radius, double originDirection, double f,
                         double referenceRadius) const
{
    direction = INVALID_DOUBLE;
    spiralPut(radius, INVALID_DOUBLE);
    if (!isRoadNumber(m_length) || !isRoadNumber(originDirection) || !isRoadNumber(f) ||
        !isRoadNumber(referenceRadius) || !isRoadNumber(s) || m_spiralType < 0 || m_spiralType > 3)
        return 1;
    const bool backwards = m_spiralType == 1 || m_spiralType == 3;
    // v is the distance from the origin and the turn grows with its square: f 100, length 50 and
    // reference radius 100 in type 2 give v 50 and turn 0.125 at s 0, v 100 and turn 0.5 at s 50.
    // A right turn lowers the direction, as directions run counter-clockwise.
    const double v = backwards ? f - s : f - m_length + s;
    double tau = std::fabs(v * v / (2.0 * referenceRadius * f));
    if (referenceRadius > 0.0)
        tau = -tau;
    // For types 1 and 3 the origin direction looks back against travel, hence the half turn here
    // and the reversed sign of the radius below.
    double dir = originDirection + tau + (backwards ? GMP_PI : 0.0);
    normalizeAngle(dir);
    if (!isRoadNumber(dir))
        return 1;
    direction = dir;
    if (radius != nullptr)
    {
        double r = 0.0;
        // At the origin f / v would divide by zero, so a large finite radius is used and
        // projectPoint can still build a centre from it. In the example above, v 50 gives radius
        // 200.
        if (v > SPIRAL_NEAR_ORIGIN)
            r = (f / v) * referenceRadius;
        else
            r = referenceRadius > 0.0 ? SPIRAL_ORIGIN_RADIUS : -SPIRAL_ORIGIN_RADIUS;
        if (backwards)
            r = -r;
        *radius = roadNumberOrInvalid(r);
    }
    return 0;
}

int SpiralC::evaluate(double s, double offset, GmpPointC* out, PathKind mode, double* outDirection, double* outRadius)
{
    spiralPut(outDirection, INVALID_DOUBLE);
    spiralPut(outRadius, INVALID_DOUBLE);
    if (mode == PATH_VERTICAL)
        return 0;
    if (mode != PATH_HORIZONTAL)
        return 1;
    if (out != nullptr)
        out->clear();
    SpiralFrameT& frame = spiralFrame();
    if (!frame.update(*this) || !isRoadNumber(s) || !isRoadNumber(offset))
        return 1;
    // s is not checked against the ends: the walk in projectPoint may ask for a point beyond them
    // by up to its end margin.
    const double f = frame.originLength;
    const double v = m_spiralType == 1 || m_spiralType == 3 ? f - s : f + s - m_length;
    double x = INVALID_DOUBLE;
    double y = INVALID_DOUBLE;
    if (originCoordinates(x, y, v, f, frame.referenceRadius) != 0)
        return 1;
    const double theta = frame.originDirection;
    double dir = INVALID_DOUBLE;
    double radius = INVALID_DOUBLE;
    if (directionAt(dir, s, &radius, theta, f, frame.referenceRadius) != 0)
        return 1;
    // x runs along theta and y to the right of it. The offset goes to the right of the local
    // direction, so at direction 0 an offset of 5 lowers the northing by 5.
    const double px = frame.origin.getX() + x * std::cos(theta) + y * std::sin(theta) + offset * std::sin(dir);
    const double py = frame.origin.getY() + x * std::sin(theta) - y * std::cos(theta) - offset * std::cos(dir);
    if (!isRoadNumber(px) || !isRoadNumber(py))
        return 1;
    if (out != nullptr)
    {
        out->setX(px);
        out->setY(py);
    }
    spiralPut(outDirection, dir);
    spiralPut(outRadius, radius);
    return 0;
}

int SpiralC::pointAt(double s, double offset, GmpPointC* out, PathKind mode)
{
    return evaluate(s, offset, out, mode, nullptr, nullptr);
}

int SpiralC::projectPoint(const GmpPointC& p, PathKind mode, GmpPointC* out, double* along, double* offset,
                          double* direction)
{
    // Cleared before p is read, so out must not point to the object passed as p.
    if (out != nullptr)
        out->clear();
    spiralPut(along, INVALID_DOUBLE);
    spiralPut(offset, INVALID_DOUBLE);
    spiralPut(direction, INVALID_DOUBLE);
    SpiralFrameT& frame = spiralFrame();
    if (!frame.update(*this))
        return RESULT_FAILED;
    if (mode == PATH_VERTICAL)
    {
        spiralPut(along, 0.0);
        spiralPut(offset, 0.0);
        spiralPut(direction, 0.0);
        return RESULT_BESIDE;
    }
    if (mode != PATH_HORIZONTAL)
        return RESULT_FAILED;
    if (!hasPlanCoordinates(p))
        return RESULT_FAILED;

    // The frame may be recomputed by the queries below only for another
    // spiral; its values are copied first.
    const RoadPointC intersection = frame.tangentIntersection;
    double startDir = frame.startDirection;
    double endDir = frame.endDirection;
    LineC toStart;
    LineC toEnd;
    if (toStart.setFromPoints(m_startPoint, intersection) == 0 || toEnd.setFromPoints(m_endPoint, intersection) == 0)
        return RESULT_FAILED;
    const bool right = turnsRight() == 1;
    const double l = m_length;

    double first = 0.0;
    double e = INVALID_DOUBLE;
    double eo = INVALID_DOUBLE;
    // The first guess is the distance along the tangent at the flatter end, capped at the tangent
    // intersection. For types 0 and 2 that end is the start; for types 1 and 3 it is the end, so
    // the distance is taken off l.
    if (m_spiralType == 0 || m_spiralType == 2)
    {
        if (toStart.projectPoint(p, PATH_HORIZONTAL, nullptr, &e, nullptr, nullptr) == RESULT_BEFORE_START)
            return RESULT_BEFORE_START;
        if (!isRoadNumber(e) || e + SPIRAL_END_MARGIN < 0.0)
            return RESULT_BEFORE_START;
        const double tangent = toStart.length(PATH_HORIZONTAL);
        if (e > tangent)
        {
            toEnd.projectPoint(p, PATH_HORIZONTAL, nullptr, &e, &eo, nullptr);
            // toEnd runs against travel, so a negative eo is right of travel: a point behind its
            // start and on the inner side of the curve is past the end.
            if (isRoadNumber(e) && e + SPIRAL_END_MARGIN < 0.0 && (eo < 0.0) == right)
                return RESULT_AFTER_END;
            e = tangent;
        }
        first = e;
    }
    else
    {
        if (toEnd.projectPoint(p, PATH_HORIZONTAL, nullptr, &e, nullptr, nullptr) == RESULT_BEFORE_START)
            return RESULT_AFTER_END;
        if (!isRoadNumber(e) || e + SPIRAL_END_MARGIN < 0.0)
            return RESULT_AFTER_END;
        const double tangent = toEnd.length(PATH_HORIZONTAL);
        if (e > tangent)
        {
            toStart.projectPoint(p, PATH_HORIZONTAL, nullptr, &e, &eo, nullptr);
            if (isRoadNumber(e) && e + SPIRAL_END_MARGIN < 0.0 && (eo < 0.0) == right)
                return RESULT_BEFORE_START;
            e = tangent;
        }
        first = l - e;
    }

    double t = 0.0;
    double step = first;
    bool clamped = false;
    bool converged = false;
    GmpPointC foot;
    double d = INVALID_DOUBLE;
    double rho = INVALID_DOUBLE;
    GmpPointC centre;
    for (int n = 0; n < SPIRAL_MAX_STEPS && !converged; ++n)
    {
        if (step < 0.0 && t < 0.0)
            return RESULT_BEFORE_START;
        if (step > 0.0 && t > l)
            return RESULT_AFTER_END;
        t += step;
        if (evaluate(t, 0.0, &foot, PATH_HORIZONTAL, &d, &rho) != 0)
            return locatePoint(p, startDir, endDir);
        // The centre of curvature at the foot: the step is the arc on the
        // osculating circle from the foot to the line from it to the point.
        centre.setX(foot.getX() + rho * std::sin(d));
        centre.setY(foot.getY() - rho * std::cos(d));
        // The step is angle times radius: 0.05 rad on 200 gives 10. It turns negative when p lies
        // more than a quarter turn off the direction of travel, thus behind the foot. With p on
        // the foot delta is 0 and the sign has no effect.
        const double delta = angleDifference(spiralDirectionTo(centre, foot), spiralDirectionTo(centre, p));
        const double psi = angleDifference(spiralDirectionTo(foot, p), d);
        step = std::fabs(delta * rho);
        if (std::fabs(psi) > GMP_PI / 2.0)
            step = -step;
        // The first overshoot is cut to land on the end; a second in a row means the foot lies
        // beyond it. With l 50 and t 45 a step of 10 becomes 5; if the step from 50 still leads
        // past 50.0002, the point is after the end.
        if (t + step - SPIRAL_END_MARGIN > l)
        {
            if (clamped)
                return RESULT_AFTER_END;
            clamped = true;
            step = l - t;
        }
        else if (t + step + SPIRAL_END_MARGIN < 0.0)
        {
            if (clamped)
                return RESULT_BEFORE_START;
            clamped = true;
            step = -t;
        }
        else
        {
            clamped = false;
        }
        // A cut step can be 0 without being a solution, so it does not count as converged. The
        // last tiny step is not added, so foot, d and centre all belong to t.
        converged = std::fabs(step) <= SPIRAL_STEP_CONVERGED && !clamped;
    }
    if (!converged)
        return RESULT_FAILED;

    const double footDistance = pointDistance(&foot, &p);
    // The centre lies on the inner side: in a right turn a point 205 from a centre of radius 200
    // is left of travel, offset -5; in a left turn the same distance gives +5.
    const bool farther = pointDistance(&centre, &p) > pointDistance(&centre, &foot);
    const double o = farther == right ? -footDistance : footDistance;
    if (!isRoadNumber(o) || !isRoadNumber(t))
        return RESULT_FAILED;
    if (out != nullptr)
    {
        out->setX(foot.getX());
        out->setY(foot.getY());
    }
    spiralPut(along, t);
    spiralPut(offset, o);
    spiralPut(direction, d);
    // t equal to l goes to locatePoint, which counts a point level with the end as after it. The
    // outputs stay filled whichever code comes back.
    if ((t >= 0.0 && t < l) || (t > -SPIRAL_ON_START && t < SPIRAL_ON_START))
        return RESULT_BESIDE;
    return locatePoint(p, startDir, endDir);
}
