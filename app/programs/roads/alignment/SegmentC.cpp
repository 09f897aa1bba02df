/*
 * Supplies what the element kinds share: a profile length from the end points, neutral results for
 * what a kind computes itself, and the location of a point against the two ends. That location
 * lays a long line outwards from each end and asks LineC how far along it the point falls.
 */
#include "app/programs/roads/alignment/SegmentC.h"

#include "app/programs/roads/alignment/LineC.h"
#include "app/services/GmpGeometry.h"

bool isWithinTolerance(double a, double b, double tolerance)
{
    return std::fabs(a - b) < tolerance;
}

SegmentC::SegmentC() = default;

SegmentC::~SegmentC() = default;

double SegmentC::length(PathKind mode)
{
    if (mode != PATH_VERTICAL)
        return INVALID_DOUBLE;
    // Only the chainages count: 100 to 250 gives 150, as does 250 to 100.
    return roadNumberOrInvalid(std::fabs(m_endPoint.getX() - m_startPoint.getX()));
}

double SegmentC::startAzimuth()
{
    return INVALID_DOUBLE;
}

double SegmentC::endAzimuth()
{
    return INVALID_DOUBLE;
}

int SegmentC::pointAt(double, double, GmpPointC*, PathKind)
{
    return 0;
}

int SegmentC::projectPoint(const GmpPointC&, PathKind, GmpPointC*, double*, double*, double*)
{
    return 0;
}

namespace
{
// The distance along a line of the lead length from `from` in `direction`
// at which p's foot falls; INVALID_DOUBLE when it cannot be built.
double segmentAlongLead(const GmpPointC& from, double direction, const GmpPointC& p)
{
    if (!isRoadNumber(direction) || !hasPlanCoordinates(from))
        return INVALID_DOUBLE;
    RoadPointC far;
    polarPoint(&far, &from, direction, SegmentC::LEAD_LENGTH, 0.0);
    LineC lead;
    if (lead.setFromPoints(from, far) == 0)
        return INVALID_DOUBLE;
    double along = INVALID_DOUBLE;
    lead.projectPoint(p, PATH_HORIZONTAL, nullptr, &along, nullptr, nullptr);
    return along;
}
} // namespace

int SegmentC::locatePoint(const GmpPointC& p, double& startDirection, double& endDirection)
{
    int result = RESULT_FAILED;
    // Behind the start counts only above 0, ahead of the end from 0 on: a point level with the end
    // is already after it, one level with the start is not before it. If neither holds, the code
    // stays 1, which here means beside.
    const double behind = segmentAlongLead(m_startPoint, startDirection - GMP_PI, p);
    if (isRoadNumber(behind) && behind > 0.0)
        result = RESULT_BEFORE_START;
    const double ahead = segmentAlongLead(m_endPoint, endDirection, p);
    if (isRoadNumber(ahead) && ahead >= 0.0)
        result = result == RESULT_BEFORE_START ? RESULT_BEFORE_AND_AFTER : RESULT_AFTER_END;
    return result;
}

void SegmentC::storePoints(const GmpPointC& start, const GmpPointC& end)
{
    m_startPoint.setName(start.getName());
    m_startPoint.setX(start.getX());
    m_startPoint.setY(start.getY());
    m_endPoint.setName(end.getName());
    m_endPoint.setX(end.getX());
    m_endPoint.setY(end.getY());
}
