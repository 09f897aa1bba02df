#pragma once
#include <cstdint>

#include "app/programs/height/HipCoordPointC.h"
#include "app/programs/height/HipRodSettingsT.h"

// The hidden point from the two measured reflectors of a rod: the tip lies
// on the line from the first to the second, rod length / spacing times
// their difference from the first.
class HipCalcT
{
public:
    static constexpr double SMALLEST_SPACING = 0.03;
    // Half a unit of the shown value on top of the tolerance.
    static constexpr double TOLERANCE_MARGIN = 0.00049;

    HipCalcT();

    // Index 0 starts anew (no tip); index 1 computes and answers that.
    bool setMeasuredPoint(int index, const HipCoordPointC& point);
    // False, and no tip, without both points or with them 0.03 m apart or
    // less. The rod from system value 76; unreadable, the defaults.
    bool computeHiddenPoint();
    bool isSpacingSufficient() const { return m_measuredSpacing > SMALLEST_SPACING; }
    bool isWithinTolerance() const;
    // Prism spacing minus measured spacing; INVALID_DOUBLE without a tip.
    double getSpacingDifference() const;
    double getMeasuredSpacing() const { return m_measuredSpacing; }
    const HipCoordPointC& getTipPoint() const { return m_tip; }
    const HipCoordPointC& getMeasuredPoint(int index) const { return m_measured[index == 1 ? 1 : 0]; }
    // Both reflectors, the tip and the spacing cleared.
    void reset();

private:
    void clearTip();
    bool hasTip() const { return m_tip.isComplete() && m_tipVector.isComplete(); }

    HipCoordPointC m_measured[2];
    HipCoordPointC m_tip;
    HipCoordPointC m_tipVector;
    double m_measuredSpacing;
    double m_spacingDifference;
    std::uint8_t m_withinTolerance;
};
