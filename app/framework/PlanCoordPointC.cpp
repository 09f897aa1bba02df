/*
 * Stores an east/north pair and does plane geometry on it: exact comparison, distance, a tolerance
 * test and the place of a point relative to a segment. Only isNear looks at validity; the other
 * calculations use the stored numbers as they are.
 */
#include "app/framework/PlanCoordPointC.h"

#include <cmath>

namespace {
// Below this a segment has no extent along an axis.
constexpr double AXIS_EPSILON = 0.0001;
} // namespace

PlanCoordPointC::PlanCoordPointC() : m_east(INVALID_DOUBLE), m_north(INVALID_DOUBLE)
{
}

PlanCoordPointC::PlanCoordPointC(double east, double north) : m_east(east), m_north(north)
{
}

PlanCoordPointC::PlanCoordPointC(const PlanCoordPointC& other)
    : m_east(other.m_east), m_north(other.m_north)
{
}

PlanCoordPointC& PlanCoordPointC::operator=(const PlanCoordPointC& other)
{
    assign(other);
    return *this;
}

PlanCoordPointC::~PlanCoordPointC() = default;

void PlanCoordPointC::assign(const PlanCoordPointC& other)
{
    m_east = other.m_east;
    m_north = other.m_north;
}

bool PlanCoordPointC::isValid() const
{
    return isValidDouble(m_north) && isValidDouble(m_east);
}

bool PlanCoordPointC::equals(const PlanCoordPointC& other) const
{
    return m_east == other.m_east && m_north == other.m_north;
}

double PlanCoordPointC::distance(const PlanCoordPointC& other) const
{
    const double dE = other.m_east - m_east;
    const double dN = other.m_north - m_north;
    return std::sqrt(dE * dE + dN * dN);
}

bool PlanCoordPointC::isNear(const PlanCoordPointC& other, double tolerance) const
{
    // The comparison is strict, so a tolerance of 0 gives false even for identical points.
    return isValid() && distance(other) < tolerance;
}

int PlanCoordPointC::positionAlong(const PlanCoordPointC& end, const PlanCoordPointC& point) const
{
    const double dE = end.m_east - m_east;
    const double dN = end.m_north - m_north;
    // An axis on which the segment extends 0.0001 or less is left out, which keeps the divisions
    // below away from a zero divisor.
    const bool useEast = std::fabs(dE) > AXIS_EPSILON;
    const bool useNorth = std::fabs(dN) > AXIS_EPSILON;
    const double tE = useEast ? (point.m_east - m_east) / dE : 0.0;
    const double tN = useNorth ? (point.m_north - m_north) / dN : 0.0;
    // Both axes must agree before the point counts as outside. From (0,0) to (10,10), point
    // (12,11) gives 1.2 and 1.1, so 1; point (12,5) gives 1.2 and 0.5, so 0.
    if (useEast && useNorth) {
        if (tE > 1.0 && tN > 1.0)
            return 1;
        if (tE < 0.0 && tN < 0.0)
            return -1;
        return 0;
    }
    // For a segment along one axis the sideways offset is ignored: from (0,0) to (10,0), point
    // (-5,3) gives t = -0.5, so -1.
    if (useEast || useNorth) {
        const double t = useEast ? tE : tN;
        if (t > 1.0)
            return 1;
        if (t < 0.0)
            return -1;
    }
    return 0;
}
