#pragma once
#include <cstdint>

#include "app/programs/height/OffsetMethodDlgC.h"

class AngleAdgC;
class CoordinateAdgC;
class DistanceAdgC;

// The angle offset (dialog 31510): a distance to a point beside the target,
// then the telescope turned to the target; the target follows the telescope
// at the side point's horizontal distance and is recorded on request.
class AngleOffsetMeasDlgC : public OffsetMethodDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 31510;
    static constexpr std::int16_t POINT_ID = 31511;
    static constexpr std::int16_t HZ = 31512;
    static constexpr std::int16_t V = 31513;
    static constexpr std::int16_t SLOPE_DISTANCE = 31514;
    static constexpr std::int16_t HORIZONTAL_DISTANCE = 31517;
    static constexpr std::int16_t TARGET_HEIGHT = 31520;
    static constexpr std::int16_t NORTHING = 31521;
    static constexpr std::int16_t EASTING = 31523;
    static constexpr std::int16_t HEIGHT = 31525;
    static constexpr std::int16_t SOFTKEY_BAR = 31527;
    static constexpr std::int16_t KEY_DISTANCE = 31528;
    static constexpr std::int16_t KEY_RECORD = 31529;
    static constexpr std::int16_t KEY_LEAVE = 31530;

    explicit AngleOffsetMeasDlgC(ChineseOffsetMeasureApplC* application);
    ~AngleOffsetMeasDlgC() override;

    void onAngleUpdate() override;
    // Softkey 31528: the distance to the side point as measurement 0.
    void measureSidePoint();
    // The side point's pointing as measurement 0; the target follows from now on.
    void takeSidePoint(double hz, double v, double horizontalDistance);

    double getHz() const { return m_hz; }
    double getV() const { return m_v; }
    double getNorthing() const { return m_northing; }
    double getEasting() const { return m_easting; }
    double getHeight() const { return m_height; }
    double getHorizontalDistance() const { return m_horizontalDistance; }
    void setTargetHeight(double value) { m_targetHeight = value; }
    bool hasDistance() const { return m_distanceMeasured != 0; }

protected:
    void clearResults() override;
    void onSoftkey(std::int16_t key, CommandC*& command) override;
    bool fieldsUsable() const override;

private:
    void record(CommandC*& command);

    double m_hz;
    double m_v;
    double m_slopeDistance;
    double m_horizontalDistance;
    double m_targetHeight;
    double m_northing;
    double m_easting;
    double m_height;
    std::uint8_t m_distanceMeasured;
    AngleAdgC* m_hzField;
    AngleAdgC* m_vField;
    DistanceAdgC* m_distanceFields[3];
    CoordinateAdgC* m_coordinateFields[3];
};
