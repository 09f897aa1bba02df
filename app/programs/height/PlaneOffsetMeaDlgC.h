#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/UserDialogAdgC.h"
#include "app/framework/UserDlgCmdC.h"
#include "app/services/MeasureReadingT.h"

class AngleAdgC;
class ChineseOffsetMeasureApplC;
class CoordinateAdgC;
class DistanceAdgC;
class PointNoAdgC;
class SoftkeysAdgC;
class StringAdgC;
class TitleStringAdgC;

// The measurement of one point of the plane method (dialog 11048), opened
// over the input dialog for the point selected there and closed by itself
// once the measured point is taken.
class PlaneOffsetMeaDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 11048;
    static constexpr std::int16_t POINT_ID = 11049;
    static constexpr std::int16_t REFLECTOR_HEIGHT = 11050;
    static constexpr std::int16_t SOFTKEY_BAR = 11063;
    static constexpr std::int16_t KEY_MEASURE_RECORD = 11064;
    static constexpr std::int16_t KEY_EDM = 11065;
    static constexpr std::int16_t KEY_TAKE = 11066;
    static constexpr std::int16_t KEY_MEASURE = 11067;
    static constexpr std::int16_t KEY_RECORD = 11068;
    static constexpr std::int16_t TITLE = 22000;
    static constexpr unsigned short TITLE_TEXT = 10431;
    // The EDM settings are opened for the cylinder offset's program code.
    static constexpr std::uint8_t EDM_PROGRAM_CODE = 90;

    explicit PlaneOffsetMeaDlgC(ChineseOffsetMeasureApplC* application);
    ~PlaneOffsetMeaDlgC() override;
    PlaneOffsetMeaDlgC(const PlaneOffsetMeaDlgC&) = delete;
    PlaneOffsetMeaDlgC& operator=(const PlaneOffsetMeaDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;
    void activate() override;

    // Angles and, with a distance measured, the relation-22 plan position.
    void refreshLive();
    // With a distance measured, its relation-23 values.
    void refreshMeasured();

    const FixStringT& getPointId() const { return m_pointId; }
    double getHorizontalDistance() const { return m_reading.distance[0]; }
    double getMeasuredEasting() const { return m_reading.measured[0]; }
    double getMeasuredNorthing() const { return m_reading.measured[1]; }
    bool isDistanceMeasured() const { return m_distanceMeasured != 0; }
    const FixStringT& getInfoText(int index) const { return m_info[index]; }

private:
    // Softkey 11067 and key 25.
    void measure(CommandC*& command);
    // Softkey 11064 and key 26.
    void measureRecordTake(CommandC*& command);
    // Softkey 11066.
    void take(CommandC*& command);
    // Softkey 11068: without a distance nothing is recorded or taken.
    void recordTake(CommandC*& command);
    // The measured target into the selected point: closes the dialog, or a
    // no-operation when it lacked a coordinate.
    void takeAndClose(CommandC*& command);
    void close(CommandC*& command);

    ChineseOffsetMeasureApplC* m_app;
    UserDlgCmdC m_command;
    FixStringT m_pointId;
    FixStringT m_title;
    FixStringT m_info[4];
    double m_reflectorHeight;
    // The angles, distances and target positions, refreshed as the COGO
    // program's measure dialog refreshes them.
    MeasureReadingT m_reading;
    std::uint8_t m_distanceMeasured;
    PointNoAdgC* m_pointField;
    DistanceAdgC* m_reflectorField;
    AngleAdgC* m_vField;
    AngleAdgC* m_hzField;
    DistanceAdgC* m_distanceFields[2];
    CoordinateAdgC* m_coordinateFields[4];
    StringAdgC* m_infoFields[4];
    TitleStringAdgC* m_titleField;
    SoftkeysAdgC* m_softkeys;
};
