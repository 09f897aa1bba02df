/*
 * Compares reflector and target as seen from the station, reading the dialog's values through
 * bound pointers at each compute. Bearings and distances are derived first, then their
 * differences, and from these the offsets along and across the line to the target. Unbinding
 * clears the pointers but not the results, which stay until a compute with the required pointers
 * bound replaces them.
 */
#include "app/displays/StakeoutGraphDataT.h"

#include <cmath>

#include "platform/CoreTypes.h"

namespace
{
const double STAKEOUTDATA_PI = 3.14159265358979;
const double STAKEOUTDATA_NEAR = 0.5;

bool stakeoutValid(double v)
{
    // Anything from INVALID_DOUBLE upwards counts as no value, positive infinity included.
    return v < INVALID_DOUBLE && !std::isnan(v);
}

bool stakeoutDelta(const double* from, const double* to, double& out)
{
    // The pointers must not be null; compute checks that first. On failure out is left untouched,
    // so callers go by the return value.
    if (!stakeoutValid(*from) || !stakeoutValid(*to))
        return false;
    out = *to - *from;
    return true;
}
} // namespace

StakeoutGraphDataT::StakeoutGraphDataT()
    : m_refEast(nullptr), m_refNorth(nullptr), m_refHeight(nullptr), m_targetEast(nullptr), m_targetNorth(nullptr),
      m_targetHeight(nullptr), m_curEast(nullptr), m_curNorth(nullptr), m_curHeight(nullptr), m_curDirection(nullptr),
      m_targetDirection(nullptr), m_vertical(nullptr), m_directionDiff(INVALID_DOUBLE), m_distanceDiff(INVALID_DOUBLE),
      m_longitudinal(INVALID_DOUBLE), m_transversal(INVALID_DOUBLE), m_heightDiff(INVALID_DOUBLE),
      m_radial(INVALID_DOUBLE)
{
}

void StakeoutGraphDataT::bindTriple1(const double* east, const double* north, const double* height)
{
    m_refEast = east;
    m_refNorth = north;
    m_refHeight = height;
}

void StakeoutGraphDataT::bindTriple2(const double* east, const double* north, const double* height)
{
    m_targetEast = east;
    m_targetNorth = north;
    m_targetHeight = height;
}

void StakeoutGraphDataT::bindTriple3(const double* east, const double* north, const double* height)
{
    m_curEast = east;
    m_curNorth = north;
    m_curHeight = height;
}

void StakeoutGraphDataT::bindSingle1(const double* direction)
{
    m_curDirection = direction;
}

void StakeoutGraphDataT::bindSingle2(const double* direction)
{
    m_targetDirection = direction;
}

void StakeoutGraphDataT::bindSingle3(const double* vertical)
{
    m_vertical = vertical;
}

void StakeoutGraphDataT::unbind()
{
    bindTriple1(nullptr, nullptr, nullptr);
    bindTriple2(nullptr, nullptr, nullptr);
    bindTriple3(nullptr, nullptr, nullptr);
    m_curDirection = nullptr;
    m_targetDirection = nullptr;
    m_vertical = nullptr;
}

void StakeoutGraphDataT::compute()
{
    // The two bearings are not required here because compute can derive them from the coordinates.
    // On this return all six results keep their previous values.
    if (m_refEast == nullptr || m_refNorth == nullptr || m_refHeight == nullptr || m_targetEast == nullptr ||
        m_targetNorth == nullptr || m_targetHeight == nullptr || m_curEast == nullptr || m_curNorth == nullptr ||
        m_curHeight == nullptr || m_vertical == nullptr)
        return;
    // The two offsets are deliberately not reset here, as they survive a reflector that is too far
    // away.
    m_directionDiff = INVALID_DOUBLE;
    m_distanceDiff = INVALID_DOUBLE;
    m_heightDiff = INVALID_DOUBLE;

    double dE1 = 0.0;
    double dN1 = 0.0;
    const bool current = stakeoutDelta(m_refEast, m_curEast, dE1) && stakeoutDelta(m_refNorth, m_curNorth, dN1);
    double dE2 = 0.0;
    double dN2 = 0.0;
    const bool target = stakeoutDelta(m_refEast, m_targetEast, dE2) && stakeoutDelta(m_refNorth, m_targetNorth, dN2);

    double direction1 = INVALID_DOUBLE;
    if (m_curDirection != nullptr && stakeoutValid(*m_curDirection))
        direction1 = *m_curDirection;
    else if (current)
        direction1 = std::atan2(dE1, dN1);
    // Face II looks the other way.
    if (stakeoutValid(*m_vertical) && *m_vertical > STAKEOUTDATA_PI && stakeoutValid(direction1))
        direction1 += STAKEOUTDATA_PI;
    double direction2 = INVALID_DOUBLE;
    if (m_targetDirection != nullptr && stakeoutValid(*m_targetDirection))
        direction2 = *m_targetDirection;
    else if (target)
        direction2 = std::atan2(dE2, dN2);

    if (stakeoutValid(direction1) && stakeoutValid(direction2))
    {
        // Brings the difference to within half a turn either way; adding two full turns first
        // keeps usual bearings positive for fmod. Bearings 0.1 and 6.2 give -6.1, then 6.466, then
        // 0.183: the telescope points slightly clockwise of the target.
        double d = std::fmod(direction1 - direction2 + 4.0 * STAKEOUTDATA_PI, 2.0 * STAKEOUTDATA_PI);
        if (d > STAKEOUTDATA_PI)
            d -= 2.0 * STAKEOUTDATA_PI;
        else if (d < -STAKEOUTDATA_PI)
            d += 2.0 * STAKEOUTDATA_PI;
        m_directionDiff = d;
    }
    if (stakeoutValid(*m_curHeight) && stakeoutValid(*m_targetHeight))
        m_heightDiff = *m_curHeight - *m_targetHeight;
    double d1 = INVALID_DOUBLE;
    double d2 = INVALID_DOUBLE;
    if (current && target)
    {
        d1 = std::sqrt(dE1 * dE1 + dN1 * dN1);
        d2 = std::sqrt(dE2 * dE2 + dN2 * dN2);
        // Positive when the reflector is farther from the station than the target.
        m_distanceDiff = d1 - d2;
    }
    if (!stakeoutValid(m_distanceDiff) || std::fabs(m_distanceDiff) > STAKEOUTDATA_NEAR)
    {
        // A fixed 1.0 that lies above the widget's limit of 0.5 and so keeps it in the far view.
        m_radial = 1.0;
        return;
    }
    // Without a direction difference the offsets cannot be split; they stay.
    if (!stakeoutValid(m_directionDiff))
    {
        m_radial = INVALID_DOUBLE;
        return;
    }
    // Splits the reflector's position along and across the line from station to target. With d1 =
    // 20.1, d2 = 20 and a difference of 0.01 radians it is 0.099 beyond and 0.201 to the right,
    // 0.224 in all. Equal distances with a large angle can still give a radial offset above 0.5.
    m_longitudinal = d1 * std::cos(m_directionDiff) - d2;
    m_transversal = d1 * std::sin(m_directionDiff);
    m_radial = std::sqrt(m_longitudinal * m_longitudinal + m_transversal * m_transversal);
}
