#pragma once
#include <cstdint>

#include "app/programs/height/OffsetMethodDlgC.h"
#include "app/programs/height/SingleDisMeasDataC.h"

class AngleAdgC;
class CoordinateAdgC;
class DistanceAdgC;
class StringAdgC;

// The single-distance offset (dialog 31531): a distance to a point beside
// the target and the entered offset distance and angle, the angle's side
// given by a sign the minus key turns while the angle field has the focus.
class SingleDisOffsetMeasDlgC : public OffsetMethodDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 31531;
    static constexpr std::int16_t POINT_ID = 31532;
    static constexpr std::int16_t HZ = 31533;
    static constexpr std::int16_t V = 31534;
    static constexpr std::int16_t SLOPE_DISTANCE = 31535;
    static constexpr std::int16_t OFFSET_ANGLE = 31538;
    static constexpr std::int16_t OFFSET_DISTANCE = 31539;
    static constexpr std::int16_t CODE = 31540;
    static constexpr std::int16_t NORTHING = 31541;
    static constexpr std::int16_t EASTING = 31543;
    static constexpr std::int16_t SOFTKEY_BAR = 31545;
    static constexpr std::int16_t KEY_MEASURE_RECORD = 31546;
    static constexpr std::int16_t KEY_MEASURE = 31547;
    static constexpr std::int16_t KEY_RECORD = 31548;
    static constexpr std::int16_t KEY_LEAVE = 31549;
    static constexpr std::int16_t SIDE_SIGN = 31550;

    explicit SingleDisOffsetMeasDlgC(ChineseOffsetMeasureApplC* application);
    ~SingleDisOffsetMeasDlgC() override;

    void onAngleUpdate() override;
    // Softkeys 31547 (record false) and 31546 (record true); false when it
    // stopped before a result or the record failed.
    bool measureAndCompute(bool record, CommandC*& command);

    double getNorthing() const { return m_northing; }
    double getEasting() const { return m_easting; }
    const FixStringT& getSideSign() const { return m_sideSign; }
    bool isMinus() const;
    void setOffset(double angle, double distance)
    {
        m_offsetAngle = angle;
        m_offsetDistance = distance;
    }
    void setCode(const FixStringT& code) { m_code = code; }

protected:
    void clearResults() override;
    void onSoftkey(std::int16_t key, CommandC*& command) override;
    bool onOwnKey(std::int32_t code) override;
    bool fieldsUsable() const override;

private:
    double m_hz;
    double m_v;
    double m_slopeDistance;
    double m_offsetAngle;
    double m_offsetDistance;
    double m_northing;
    double m_easting;
    FixStringT m_code;
    FixStringT m_sideSign;
    SingleDisMeasDataC m_input;
    AngleAdgC* m_hzField;
    AngleAdgC* m_vField;
    AngleAdgC* m_offsetAngleField;
    DistanceAdgC* m_slopeField;
    DistanceAdgC* m_offsetDistanceField;
    CoordinateAdgC* m_northingField;
    CoordinateAdgC* m_eastingField;
    StringAdgC* m_codeField;
    StringAdgC* m_signField;
};
