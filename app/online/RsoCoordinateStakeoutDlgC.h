#pragma once
#include <cstdint>

#include "app/online/RsoStakeoutDlgC.h"

class AngleAdgC;
class AngleDifferenceAdgC;
class CoordinateAdgC;
class NumericAdgC;
class PointNoAdgC;
class SoftkeysAdgC;
class StringAdgC;

// The remote stake-out by coordinates (10050): the design point from the
// temporary values 81, 82 and 83, the differences of the reflector to it,
// the measurement, the station and the corrections.
class RsoCoordinateStakeoutDlgC : public RsoStakeoutDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 10050;
    static constexpr std::int16_t REFLECTOR_HEIGHT = 10052;
    static constexpr std::int16_t SOFTKEYS = 10081;
    static constexpr std::int16_t KEY_END = 10082;

    explicit RsoCoordinateStakeoutDlgC(RemoteStakeoutApplC* application);
    ~RsoCoordinateStakeoutDlgC() override;

protected:
    bool readDesign(std::int32_t request) override;
    void recompute() override;
    bool adgetsUsable() const override;

private:
    static constexpr int DISTANCE_FIELDS = 13;
    static constexpr int COORDINATE_FIELDS = 9;

    PointNoAdgC* m_pointIdField;
    AngleDifferenceAdgC* m_deltaHzField;
    AngleAdgC* m_angleFields[3];
    DistanceAdgC* m_distanceFields[DISTANCE_FIELDS];
    CoordinateAdgC* m_coordinateFields[COORDINATE_FIELDS];
    NumericAdgC* m_ppmField;
    DistanceAdgC* m_prismField;
    StringAdgC* m_textField;
    SoftkeysAdgC* m_softkeys;
};
