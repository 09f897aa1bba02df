#pragma once
#include "app/services/TableMsgBoxC.h"

class AngleAdgC;
class CoordinateAdgC;
class DistanceAdgC;

// Box 31352: the design point of the centre and side stake-out. The caller
// fills the chainage, northing, easting, offset and offset angle (all unset
// at construction) before it runs the box; each shows in a value field of
// its own.
class RodCoordMsgBoxC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 31352;
    static constexpr std::int16_t CHAINAGE = 31353;
    static constexpr std::int16_t OFFSET = 31354;
    static constexpr std::int16_t OFFSET_ANGLE = 31355;
    static constexpr std::int16_t NORTHING = 31356;
    static constexpr std::int16_t EASTING = 31357;

    RodCoordMsgBoxC();
    ~RodCoordMsgBoxC() override;
    RodCoordMsgBoxC(const RodCoordMsgBoxC&) = delete;
    RodCoordMsgBoxC& operator=(const RodCoordMsgBoxC&) = delete;

    double m_chainage;
    double m_northing;
    double m_easting;
    double m_offset;
    double m_offsetAngle;

private:
    CoordinateAdgC* m_chainageField;
    CoordinateAdgC* m_northingField;
    CoordinateAdgC* m_eastingField;
    DistanceAdgC* m_offsetField;
    AngleAdgC* m_offsetAngleField;
};
