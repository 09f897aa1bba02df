#pragma once
#include <cstdint>

#include "app/programs/iproad/RodMeasureDlgC.h"

class AngleAdgC;
class AngleDifferenceAdgC;
class CoordinateAdgC;

// The centre and side stake-out (31169): the design point at the stake
// chainage, on the axis or at an offset; the angle still to turn to it, how
// far along and across the line of sight it lies from the measured target,
// where the target lies on the road; the staked point recorded as a stake
// result (the chainage then steps on by the interval) or as a fixed point.
class RodCenterSideDlgC : public RodMeasureDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 31169;
    static constexpr std::int16_t CHAINAGE = 31170;
    static constexpr std::int16_t REFLECTOR = 31171;
    static constexpr std::int16_t TURN = 31172;
    static constexpr std::int16_t ALONG = 31173;
    static constexpr std::int16_t ACROSS = 31174;
    static constexpr std::int16_t LABEL = 31175;
    static constexpr std::int16_t LOCATED_CHAINAGE = 31176;
    static constexpr std::int16_t LOCATED_OFFSET = 31177;
    static constexpr std::int16_t CHAINAGE_DIFFERENCE = 31178;
    static constexpr std::int16_t INTERVAL = 31179;
    static constexpr std::int16_t OFFSET = 31180;
    static constexpr std::int16_t OFFSET_ANGLE = 31181;
    static constexpr std::int16_t SOFTKEY_BAR = 31182;
    static constexpr std::int16_t MEASURE_SOFTKEY = 31183;
    static constexpr std::int16_t RECORD_SOFTKEY = 31184;
    static constexpr std::int16_t PREVIOUS_SOFTKEY = 31185;
    static constexpr std::int16_t FIXED_POINT_SOFTKEY = 31186;
    static constexpr std::int16_t TAKE_CHAINAGE_SOFTKEY = 31187;
    static constexpr std::int16_t EDM_SOFTKEY = 31188;
    static constexpr std::int16_t DIRECTION = 31189;
    static constexpr std::int16_t DESIGN_SOFTKEY = 31190;

    explicit RodCenterSideDlgC(RodApplC* application);
    ~RodCenterSideDlgC() override;

    void compute() override;
    // The stake result of the measured target under the packed id of the
    // stake chainage and offset; true when written.
    bool recordStakeResult();
    // The design point in its box.
    void showDesignPoint();

    double m_chainage;
    double m_turn;
    double m_along;
    double m_across;
    double m_locatedChainage;
    double m_locatedOffset;
    double m_chainageDifference;
    double m_offset;
    double m_offsetAngle;
    double m_designNorthing;
    double m_designEasting;
    double m_designAzimuth;

protected:
    bool onField(std::int16_t adgetId) override;
    bool onSoftkey(std::int16_t softkeyId, CommandC*& command) override;
    void computeTurn() override;
    bool areFieldsUsable() const override;

private:
    void enterChainage();

    CoordinateAdgC* m_chainageField;
    AngleDifferenceAdgC* m_turnField;
    DistanceAdgC* m_alongField;
    DistanceAdgC* m_acrossField;
    StringAdgC* m_labelField;
    CoordinateAdgC* m_locatedChainageField;
    DistanceAdgC* m_locatedOffsetField;
    DistanceAdgC* m_differenceField;
    DistanceAdgC* m_offsetField;
    AngleAdgC* m_offsetAngleField;
};
