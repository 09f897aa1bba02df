/*
 * Extends a plan position by a height and a tag, handing east and north to the base class and
 * keeping only the two additions here. A height without value is stored as INVALID_DOUBLE.
 * Validity and nearness tests join the base class answer with one for the height, while
 * compareWithin first asks dimension() which coordinates both points have set and then measures
 * the differences.
 */
#include "app/framework/CoordPointC.h"

#include <cmath>

namespace {
constexpr int COMPARE_WITHIN = 0;
constexpr int COMPARE_MISSING = 2;
constexpr int COMPARE_OUTSIDE = 26;
} // namespace

CoordPointC::CoordPointC() : PlanCoordPointC(), m_height(INVALID_DOUBLE), m_tag(0)
{
}

// Takes north first but the base class wants east first, so the two are swapped on the way:
// (100.0, 200.0, 5.0, 1) gives east 200 and north 100.
CoordPointC::CoordPointC(double north, double east, double height, std::int32_t tag)
    : PlanCoordPointC(east, north), m_height(height), m_tag(tag)
{
}

CoordPointC::CoordPointC(double east, double north, std::int32_t tag)
    : PlanCoordPointC(east, north), m_height(INVALID_DOUBLE), m_tag(tag)
{
}

CoordPointC::CoordPointC(const PlanCoordPointC& plan)
    : PlanCoordPointC(plan), m_height(INVALID_DOUBLE), m_tag(0)
{
}

CoordPointC::CoordPointC(const CoordPointC& other)
    : PlanCoordPointC(other), m_height(other.m_height), m_tag(other.m_tag)
{
}

CoordPointC& CoordPointC::operator=(const CoordPointC& other)
{
    assign(other);
    return *this;
}

CoordPointC::~CoordPointC() = default;

void CoordPointC::assign(const CoordPointC& other)
{
    PlanCoordPointC::assign(other);
    m_height = other.m_height;
    m_tag = other.m_tag;
}

bool CoordPointC::isHeightValid() const
{
    return isValidDouble(m_height);
}

bool CoordPointC::isValid3D() const
{
    return isHeightValid() && isValid();
}

bool CoordPointC::equals(const CoordPointC& other) const
{
    // Exact comparison without tolerance; the same position under another tag is not equal.
    return PlanCoordPointC::equals(other) && m_height == other.m_height && m_tag == other.m_tag;
}

bool CoordPointC::isHeightNear(const CoordPointC& other, double tolerance) const
{
    // Strictly less: heights 10.0 and 10.5 are not near with tolerance 0.5, whereas compareWithin
    // accepts that difference.
    return isHeightValid() && std::fabs(m_height - other.m_height) < tolerance;
}

bool CoordPointC::isNear(const CoordPointC& other, double tolerance) const
{
    return PlanCoordPointC::isNear(other, tolerance) && isHeightNear(other, tolerance);
}

int CoordPointC::dimension() const
{
    // Set means "not the marker" here, unlike the validity tests.
    const bool plan = m_east != INVALID_DOUBLE && m_north != INVALID_DOUBLE;
    const bool height = m_height != INVALID_DOUBLE;
    if (plan)
        return height ? 3 : 2;
    return height ? 1 : 0;
}

int CoordPointC::compareWithin(const CoordPointC& other, int dimensions, double planTolerance,
                               double heightTolerance) const
{
    const int own = dimension();
    const int others = other.dimension();
    // The poorer point decides: dimensions 3 and 2 give 2, so a request for 3 ends here.
    if ((own < others ? own : others) < dimensions)
        return COMPARE_MISSING;
    const bool eastOut = std::fabs(m_east - other.m_east) > planTolerance;
    const bool northOut = std::fabs(m_north - other.m_north) > planTolerance;
    switch (dimensions) {
    case 1:
        // A point that has plan but no height has dimension 2, yet no height
        // to compare.
        if (m_height == INVALID_DOUBLE || other.m_height == INVALID_DOUBLE)
            return COMPARE_MISSING;
        return std::fabs(m_height - other.m_height) > heightTolerance ? COMPARE_OUTSIDE
                                                                      : COMPARE_WITHIN;
    case 2:
        return eastOut || northOut ? COMPARE_OUTSIDE : COMPARE_WITHIN;
    case 3:
        // The height is held to the plan tolerance here.
        return eastOut || northOut || std::fabs(m_height - other.m_height) > planTolerance
                   ? COMPARE_OUTSIDE
                   : COMPARE_WITHIN;
    default:
        // Reached for 0 or a negative number, which pass the test above.
        return COMPARE_MISSING;
    }
}
