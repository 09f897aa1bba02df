#pragma once
#include <cstdint>

#include "app/programs/iproad/RodMeasureDlgC.h"

class AngleDifferenceAdgC;
class CoordinateAdgC;

// The cross-section survey (31149): the station located on the road gives
// the section chainage and azimuth; the angle still to turn square to the
// road (to the right); for each measured point its offset, its distance
// from the section line along the road and its height above the previous
// point; points recorded as cross-section points (the packed id of section
// chainage and offset) or as fixed points.
class RodSurveyCrsDlgC : public RodMeasureDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 31149;
    static constexpr std::int16_t CHAINAGE = 31150;
    static constexpr std::int16_t REFLECTOR = 31151;
    static constexpr std::int16_t OFFSET = 31152;
    static constexpr std::int16_t DISTANCE = 31153;
    static constexpr std::int16_t HEIGHT_DIFFERENCE = 31154;
    static constexpr std::int16_t TURN = 31155;
    static constexpr std::int16_t STATION_CHAINAGE = 31156;
    static constexpr std::int16_t NORTHING = 31157;
    static constexpr std::int16_t EASTING = 31158;
    static constexpr std::int16_t HEIGHT = 31159;
    static constexpr std::int16_t INTERVAL = 31160;
    static constexpr std::int16_t LABEL = 31161;
    static constexpr std::int16_t SOFTKEY_BAR = 31162;
    static constexpr std::int16_t MEASURE_SOFTKEY = 31163;
    static constexpr std::int16_t RECORD_SOFTKEY = 31164;
    static constexpr std::int16_t NEXT_SOFTKEY = 31165;
    static constexpr std::int16_t FIXED_POINT_SOFTKEY = 31166;
    static constexpr std::int16_t DIRECTION = 31167;
    static constexpr std::int16_t EDM_SOFTKEY = 31168;
    // The packed id carries chainages below this.
    static constexpr double CHAINAGE_LIMIT = 4294967.295;

    explicit RodSurveyCrsDlgC(RodApplC* application);
    ~RodSurveyCrsDlgC() override;

    void compute() override;
    // The measured point as a cross-section point; true when written.
    bool recordCrossSectionPoint();

    double m_chainage;
    double m_offset;
    double m_distance;
    double m_heightDifference;
    double m_turn;
    FixStringT m_stationText;
    double m_northing;
    double m_easting;
    double m_height;
    double m_sectionAzimuth;
    bool isFirstComputation() const { return m_first; }

protected:
    bool onField(std::int16_t adgetId) override;
    bool onSoftkey(std::int16_t softkeyId, CommandC*& command) override;
    void computeTurn() override;
    bool areFieldsUsable() const override;

private:
    bool m_first;
    CoordinateAdgC* m_chainageField;
    DistanceAdgC* m_offsetField;
    DistanceAdgC* m_distanceField;
    DistanceAdgC* m_heightDifferenceField;
    AngleDifferenceAdgC* m_turnField;
    StringAdgC* m_stationField;
    CoordinateAdgC* m_northingField;
    CoordinateAdgC* m_eastingField;
    CoordinateAdgC* m_heightField;
    StringAdgC* m_labelField;
};
