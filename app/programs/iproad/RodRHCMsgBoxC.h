/*
 * A message box that owns two display fields bound to its own members, so an object must stay at
 * one address while it lives.
 */
#pragma once
#include "app/services/TableMsgBoxC.h"

class AngleDifferenceAdgC;
class DistanceAdgC;

// Box 31263: the road check, its largest azimuth break (31264) and largest
// length discrepancy (31265); both 0 until setValues.
class RodRHCMsgBoxC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 31263;
    static constexpr std::int16_t AZIMUTH_BREAK = 31264;
    static constexpr std::int16_t LENGTH_DISCREPANCY = 31265;

    RodRHCMsgBoxC();
    ~RodRHCMsgBoxC() override;
    // A copy would hold the same field pointers and delete them a second time.
    RodRHCMsgBoxC(const RodRHCMsgBoxC&) = delete;
    RodRHCMsgBoxC& operator=(const RodRHCMsgBoxC&) = delete;

    void setValues(double azimuthBreak, double lengthDiscrepancy);
    double getAzimuthBreak() const { return m_azimuthBreak; }
    double getLengthDiscrepancy() const { return m_lengthDiscrepancy; }

private:
    double m_azimuthBreak;
    double m_lengthDiscrepancy;
    AngleDifferenceAdgC* m_azimuthField;
    DistanceAdgC* m_lengthField;
};
