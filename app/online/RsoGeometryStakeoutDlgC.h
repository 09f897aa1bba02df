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

// The remote stake-out by direction and horizontal distance from the
// station (10100): the design values from the temporary values 24, 34 and
// 83, the differences of the reflector to the point they give, the
// measurement, the station and the corrections.
class RsoGeometryStakeoutDlgC : public RsoStakeoutDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 10100;
    static constexpr std::int16_t REFLECTOR_HEIGHT = 10102;
    static constexpr std::int16_t SOFTKEYS = 10126;
    static constexpr std::int16_t KEY_END = 10127;

    explicit RsoGeometryStakeoutDlgC(RemoteStakeoutApplC* application);
    ~RsoGeometryStakeoutDlgC() override;

protected:
    bool readDesign(std::int32_t request) override;
    void recompute() override;
    bool adgetsUsable() const override;

private:
    static constexpr int DISTANCE_FIELDS = 11;
    static constexpr int COORDINATE_FIELDS = 6;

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
