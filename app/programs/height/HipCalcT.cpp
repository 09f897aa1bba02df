/*
 * Extrapolates the tip of a rod from two reflector positions kept in m_measured. Storing the first
 * drops the old tip, storing the second computes a new one, and computeHiddenPoint() can repeat
 * that from the stored points after the rod settings change. A complete tip and tip vector mark a
 * valid result.
 */
#include "app/programs/height/HipCalcT.h"

#include <cmath>

#include "platform/CoreTypes.h"

HipCalcT::HipCalcT() : m_measuredSpacing(0.0), m_spacingDifference(INVALID_DOUBLE), m_withinTolerance(0)
{}

// The difference and the tolerance flag keep their old values here; isWithinTolerance() and
// getSpacingDifference() hide them through hasTip().
void HipCalcT::clearTip()
{
    m_tip.clear();
    m_tipVector.clear();
    m_measuredSpacing = 0.0;
}

void HipCalcT::reset()
{
    m_measured[0].clear();
    m_measured[1].clear();
    clearTip();
}

bool HipCalcT::setMeasuredPoint(int index, const HipCoordPointC& point)
{
    HipCoordPointC& target = m_measured[index == 1 ? 1 : 0];
    target = point;
    if (index == 1)
        return computeHiddenPoint();
    clearTip();
    return false;
}

bool HipCalcT::computeHiddenPoint()
{
    const HipCoordPointC& first = m_measured[0];
    const HipCoordPointC& second = m_measured[1];
    if (!first.isComplete() || !second.isComplete())
    {
        clearTip();
        return false;
    }
    const double dE = second.easting - first.easting;
    const double dN = second.northing - first.northing;
    const double dH = second.height - first.height;
    const double horizontal = std::sqrt(dN * dN + dE * dE);
    m_measuredSpacing = std::sqrt(horizontal * horizontal + dH * dH);
    // Written as a negation so that a NaN spacing is turned away too.
    if (!(std::fabs(m_measuredSpacing) > SMALLEST_SPACING))
    {
        clearTip();
        return false;
    }
    // Unreadable settings are taken as the defaults, not computed with
    // unset values.
    HipRodSettingsT rod;
    if (!readRodSettings(rod))
        rod.setDefaults();
    // A rod length of 2.0 and a spacing of 0.5 give k = 3: the tip lies three measured differences
    // beyond the second reflector.
    const double k = (rod.rodLength - rod.prismSpacing) / rod.prismSpacing;
    m_tipVector = HipCoordPointC(k * dE, k * dN, k * dH);
    m_tip = HipCoordPointC(second.easting + m_tipVector.easting, second.northing + m_tipVector.northing,
                           second.height + m_tipVector.height);
    m_spacingDifference = rod.prismSpacing - m_measuredSpacing;
    // With a tolerance of 0.003, a difference of 0.0034 passes and 0.0036 does not.
    m_withinTolerance = std::fabs(m_spacingDifference) < rod.tolerance + TOLERANCE_MARGIN ? 1 : 0;
    return hasTip();
}

bool HipCalcT::isWithinTolerance() const
{
    return hasTip() && m_withinTolerance != 0;
}

double HipCalcT::getSpacingDifference() const
{
    return hasTip() ? m_spacingDifference : INVALID_DOUBLE;
}
