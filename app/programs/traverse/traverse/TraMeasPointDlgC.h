#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/UserCmdC.h"
#include "app/programs/traverse/traverse/CommonBaseMeasDlgC.h"

class AngleAdgC;
class CoordinateAdgC;
class DistanceAdgC;
class PointNoAdgC;
class TitleStringAdgC;

// Measuring from the current station (17650): the check point defined
// before (mode 0: one measurement, its deviations stored as a check-point
// result, answer 10) or side shots (mode 1: any number, each with purpose
// 4, done answers 10). ESC answers 13. Side shots take their ids from the
// traverse's proposal; the job's running point id continues where it was
// when the dialog goes.
class TraMeasPointDlgC : public CommonBaseMeasDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 17650;
    static constexpr std::int16_t TITLE_FIELD = 17679;
    static constexpr std::int16_t STATION_FIELD = 17680;
    static constexpr std::int16_t POINT_FIELD = 17681;
    static constexpr std::int16_t HEIGHT_FIELD = 17682;
    static constexpr std::int16_t KEY_MEASURE_RECORD = 17691;
    static constexpr std::int16_t KEY_MEASURE = 17692;
    static constexpr std::int16_t KEY_RECORD = 17693;
    static constexpr std::int16_t KEY_EDM = 17694;
    static constexpr std::int16_t KEY_DONE = 17695;
    static constexpr std::int16_t KEY_QUICK_CODE = 17662;
    static constexpr std::int32_t MODE_CHECK_POINT = 0;
    static constexpr std::int32_t MODE_SIDE_SHOTS = 1;

    explicit TraMeasPointDlgC(std::int32_t mode);
    ~TraMeasPointDlgC() override;
    TraMeasPointDlgC(const TraMeasPointDlgC&) = delete;
    TraMeasPointDlgC& operator=(const TraMeasPointDlgC&) = delete;

    void onEvent(EventC* event, CommandC*& command) override;
    void onCommand(CommandC*& command) override;
    void activate() override;
    void deactivate() override { close(); }
    void refreshDisplay() override;

    // On a monochrome display the title carries " page/pages"; step 1 on
    // activation, 2 for the page key (the page about to show).
    void updatePageTitle(int step);
    // The check point as a fixed point and target point, and its
    // deviations from the newest measurement (known minus measured) as a
    // check-point result; false (its box shown) when a store failed.
    bool computeCheckPointResult();

    std::int32_t getMode() const { return m_mode; }
    const FixStringT& getTitleText() const { return m_titleText; }
    PointNoAdgC& getPointField() const { return *m_pointField; }
    DistanceAdgC& getHeightField() const { return *m_heightField; }

private:
    void setPurposeCode() const;
    void record(bool measure, CommandC*& command);
    void leave(std::int32_t value, CommandC*& command);

    FixStringT m_titleBase;
    FixStringT m_titleText;
    FixStringT m_stationText;
    FixStringT m_keptPointId;
    std::int32_t m_mode;
    UserCmdC m_command;
    TitleStringAdgC* m_titleField;
    PointNoAdgC* m_stationField;
    PointNoAdgC* m_pointField;
    DistanceAdgC* m_heightField;
    AngleAdgC* m_hzField;
    AngleAdgC* m_vField;
    DistanceAdgC* m_horizontalField;
    DistanceAdgC* m_slopeField;
    DistanceAdgC* m_heightDiffField;
    CoordinateAdgC* m_eastingField;
    CoordinateAdgC* m_northingField;
    DistanceAdgC* m_targetHeightField;
};
