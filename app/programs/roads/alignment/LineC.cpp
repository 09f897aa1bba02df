/*
 * Describes a straight by its two end points and converts between positions along it and
 * coordinates. setFromPoints stores the points and the plan length; the direction is worked out
 * anew from the points at each query. In the plan pointAt and projectPoint work with that
 * direction and with offsets positive to the right, whereas in the profile pointAt reads a height
 * at a chainage.
 */
#include "app/programs/roads/alignment/LineC.h"

#include "app/services/GmpGeometry.h"

namespace
{
constexpr double LINE_AT_START = 0.0001;

void linePut(double* out, double value)
{
    if (out != nullptr)
        *out = value;
}
} // namespace

LineC::LineC()
{
    m_kind = SEGMENT_LINE;
}

int LineC::setFromPoints(const GmpPointC& start, const GmpPointC& end)
{
    if (!hasPlanCoordinates(start) || !hasPlanCoordinates(end))
        return 0;
    if (arePointsEqual(start.getX(), start.getY(), end.getX(), end.getY(), nullptr))
        return 0;
    const double length = planDistance(start.getX(), start.getY(), end.getX(), end.getY());
    if (!isRoadNumber(length))
        return 0;
    // The length and the points are stored together after the checks, because projectPoint
    // compares its distance along the line with m_length.
    m_length = length;
    storePoints(start, end);
    return 1;
}

double LineC::azimuth() const
{
    double az = INVALID_DOUBLE;
    azimuthAndDistance(m_startPoint.getX(), m_startPoint.getY(), m_endPoint.getX(), m_endPoint.getY(), &az, nullptr);
    return az;
}

double LineC::direction() const
{
    if (!hasPlanCoordinates(m_startPoint) || !hasPlanCoordinates(m_endPoint))
        return INVALID_DOUBLE;
    double a = INVALID_DOUBLE;
    computeBearing(&m_endPoint, &m_startPoint, &a, nullptr);
    return a;
}

double LineC::length(PathKind mode)
{
    return mode == PATH_VERTICAL ? SegmentC::length(mode) : m_length;
}

double LineC::startAzimuth()
{
    return direction();
}

double LineC::endAzimuth()
{
    return direction();
}

int LineC::pointAt(double s, double offset, GmpPointC* out, PathKind mode)
{
    if (!isRoadNumber(s) || !isRoadNumber(offset) || !hasPlanCoordinates(m_startPoint))
        return 1;
    if (mode == PATH_HORIZONTAL)
    {
        const double a = direction();
        if (!isRoadNumber(a))
            return 1;
        // A local copy takes the result, so out is written only once the coordinates have proved
        // usable.
        GmpPointC at(m_startPoint);
        polarPoint(&at, &m_startPoint, a, s, offset);
        if (!hasPlanCoordinates(at))
            return 1;
        if (out != nullptr)
        {
            out->setX(at.getX());
            out->setY(at.getY());
        }
        return 0;
    }
    if (mode == PATH_VERTICAL)
    {
        // A vertical line has no height at a chainage.
        double y = INVALID_DOUBLE;
        if (pointOnLineAtOffset(&m_startPoint, &m_endPoint, s, &y, nullptr, nullptr, nullptr) == 0)
            return 1;
        // s counts along the chainage axis here, not along the sloping line, and the offset raises
        // the height. s is not checked against the ends of the line.
        const double x = m_startPoint.getX() + s;
        y += offset;
        if (!isRoadNumber(x) || !isRoadNumber(y))
            return 1;
        if (out != nullptr)
        {
            out->setX(x);
            out->setY(y);
        }
        return 0;
    }
    return 1;
}

int LineC::projectPoint(const GmpPointC& p, PathKind mode, GmpPointC* out, double* along, double* offset,
                        double* direction)
{
    if (mode != PATH_HORIZONTAL && mode != PATH_VERTICAL)
        return RESULT_FAILED;
    double s = 0.0;
    double o = 0.0;
    double a = 0.0;
    if (mode == PATH_HORIZONTAL)
    {
        a = this->direction();
        if (!isRoadNumber(a) || !hasPlanCoordinates(p))
        {
            linePut(along, INVALID_DOUBLE);
            linePut(offset, INVALID_DOUBLE);
            linePut(direction, INVALID_DOUBLE);
            return RESULT_FAILED;
        }
        double b = 0.0;
        double d = 0.0;
        computeBearing(&p, &m_startPoint, &b, &d);
        const double w = b - a;
        // Splits the distance from the start point into a part along the line and one across it.
        // With the line due east (a = 0) from (0, 0) and p at (3, -4), d = 5, s = 3 and o = 4, to
        // the right. The angle w needs no normalizing, as cos and sin are periodic.
        s = roadNumberOrInvalid(d * std::cos(w));
        o = roadNumberOrInvalid(-d * std::sin(w));
        if (!isRoadNumber(s) || !isRoadNumber(o))
        {
            linePut(along, INVALID_DOUBLE);
            linePut(offset, INVALID_DOUBLE);
            linePut(direction, INVALID_DOUBLE);
            return RESULT_FAILED;
        }
        if (out != nullptr)
        {
            out->setX(p.getX());
            out->setY(p.getY());
        }
    }
    // The vertical mode arrives here with the three zeros it began with and therefore ends as
    // RESULT_BESIDE, with out untouched.
    linePut(along, s);
    linePut(offset, o);
    linePut(direction, a);
    // The start counts as beside within 0.0001 either way, but s equal to m_length already counts
    // as after the end.
    if ((s > 0.0 && s < m_length) || (s > -LINE_AT_START && s < LINE_AT_START))
        return RESULT_BESIDE;
    return s < 0.0 ? RESULT_BEFORE_START : RESULT_AFTER_END;
}
