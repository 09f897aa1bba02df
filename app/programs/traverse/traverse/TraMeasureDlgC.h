#pragma once
#include <cstdint>
#include <functional>

#include "app/framework/FixStringT.h"
#include "app/framework/UserCmdC.h"
#include "app/programs/traverse/traverse/CommonBaseMeasDlgC.h"

class AngleAdgC;
class CoordinateAdgC;
class DistanceAdgC;
class PointNoAdgC;
class StringAdgC;

// Backsight (17550), foresight (17600) and the last station's foresight
// (17500) of the current station, one target a dialog in the order, faces
// and sets of the configuration. The first backsight of a station orients
// the circle on the backsight point and stores the orientation with its
// measurement in one transaction; the circle and the pools hold only with
// its commit. Answers: 0 measured and recorded, 1 recorded, 2 end the
// traverse here.
class TraMeasureDlgC : public CommonBaseMeasDlgC
{
public:
    static constexpr std::int16_t LAST_FORESIGHT = 17500;
    static constexpr std::int16_t BACKSIGHT = 17550;
    static constexpr std::int16_t FORESIGHT = 17600;
    // Offsets from the dialog id.
    static constexpr std::int16_t SET_FIELD = 29;
    static constexpr std::int16_t STATION_FIELD = 30;
    static constexpr std::int16_t POINT_FIELD = 31;
    static constexpr std::int16_t HEIGHT_FIELD = 32;
    static constexpr std::int16_t KEY_MEASURE_RECORD = 41;
    static constexpr std::int16_t KEY_MEASURE = 42;
    static constexpr std::int16_t KEY_RECORD = 43;
    static constexpr std::int16_t KEY_EDM = 44;
    static constexpr std::int16_t KEY_END = 45;
    static constexpr std::int16_t KEY_QUICK_CODE = 12;

    explicit TraMeasureDlgC(std::int16_t dialogId);
    ~TraMeasureDlgC() override;
    TraMeasureDlgC(const TraMeasureDlgC&) = delete;
    TraMeasureDlgC& operator=(const TraMeasureDlgC&) = delete;

    void onEvent(EventC* event, CommandC*& command) override;
    void onCommand(CommandC*& command) override;
    void activate() override;
    void deactivate() override;

    void recordOnly(CommandC*& command) override;
    void measureDistance(CommandC*& command) override;
    void measureAndRecord(CommandC*& command) override;
    void openEdmSettings(CommandC*& command) override;
    void onUserKey(std::int32_t key, CommandC*& command) override;
    void refreshDisplay() override;

    // False (with its box) when the telescope is in the other face than
    // the slot due.
    bool checkTelescopeFace() const;
    void prepareTarget();
    // The orientation, the code and the measurement of the first backsight
    // in one transaction: all stored, or none (rolled back).
    bool recordFirstBacksight();
    // The measurement the current slot still holds (the target measured
    // again) deleted in the key's open transaction; false when that failed.
    bool dropHeldMeasurement();
    // After the key's transaction: what follows a record (the id taken,
    // the distance cleared, the first backsight's beep) only when it
    // committed; the operator's id back when it rolled back.
    void afterRecording();
    // Sets the circle to the backsight's azimuth and the pools the
    // orientation's records read (72, 426, 121, the temporary coordinates),
    // their put-back registered with the open transaction, and stores the
    // orientation's target and result.
    bool orientToBacksight();
    void endTraverseHere(CommandC*& command);

    std::int32_t getSlot() const { return m_slot; }
    std::int32_t getSetNumber() const { return m_setNumber; }
    const FixStringT& getSetText() const { return m_setText; }
    const FixStringT& getStationText() const { return m_stationText; }
    PointNoAdgC& getPointField() const { return *m_pointField; }
    DistanceAdgC& getHeightField() const { return *m_heightField; }

private:
    void readSlot();
    bool isBacksightSlot() const { return m_slot == 0 || m_slot == 1; }
    void leave(std::int32_t value, CommandC*& command);
    // The station record of the first set when the job has another one;
    // false when its write failed (its box shown).
    bool recordStationIfDue();
    void writeTemporaryEntries() const;

    FixStringT m_setText;
    FixStringT m_stationText;
    std::int32_t m_slot;
    std::int32_t m_setNumber;
    UserCmdC m_command;
    // Puts back the circle and the pools orientToBacksight set.
    std::function<void()> m_putBackOrientation;
    StringAdgC* m_setField;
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
