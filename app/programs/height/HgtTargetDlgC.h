/*
 * Links the device's live values, the point search and the shared model on one screen. Events and
 * commands enter through the overrides, which pass them to the private handlers; these change the
 * model and leave the next step in the command reference. Display values are kept here as doubles,
 * with INVALID_DOUBLE for blank, and the fields point at them, so members and fields must live
 * equally long.
 */
#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/UserCmdC.h"
#include "app/services/CodingDlgC.h"

class AngleAdgC;
class CoordinateAdgC;
class DistanceAdgC;
class HgtApplC;
class HeightTransferModelC;
class NumericAdgC;
class PointNoAdgC;
struct MeasValuesT;

// The height transfer's target dialog (5020, a coding dialog of program
// code 123 on base 5020, so its softkey bar is 5031): the target is chosen
// through the point search, measured and recorded; measure all computes
// the station height and opens the result dialog.
class HgtTargetDlgC : public CodingDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 5020;
    static constexpr std::int16_t POINT_FIELD = 5049;
    static constexpr std::int16_t REFLECTOR_FIELD = 5050;
    static constexpr std::int16_t FIRST_DISTANCE = 5051;
    static constexpr std::int16_t V_FIELD = 5057;
    static constexpr std::int16_t HZ_FIELD = 5058;
    static constexpr std::int16_t EASTING_FIELD = 5059;
    static constexpr std::int16_t NORTHING_FIELD = 5060;
    static constexpr std::int16_t HEIGHT_FIELD = 5061;
    static constexpr std::int16_t NUMBER_FIELD = 5062;
    // The ids 5063 to 5071 must stay without gaps, as the constructor and onCommand treat them as
    // a range.
    static constexpr std::int16_t KEY_LIST = 5063;
    static constexpr std::int16_t KEY_EDM = 5064;
    static constexpr std::int16_t KEY_ALL = 5065;
    static constexpr std::int16_t KEY_NEW = 5066;
    static constexpr std::int16_t KEY_DIST = 5067;
    static constexpr std::int16_t KEY_SEARCH = 5068;
    static constexpr std::int16_t KEY_STATION = 5069;
    static constexpr std::int16_t KEY_REC = 5070;
    static constexpr std::int16_t KEY_VIEW = 5071;
    static constexpr std::int16_t LIST_TITLE = 8300;
    static constexpr std::int16_t NEW_POINT_TITLE = 8330;
    // Relation-23 values first (32, 31, 33), then the same with relation 22.
    static constexpr int DISTANCES = 6;

    explicit HgtTargetDlgC(HgtApplC& application);
    ~HgtTargetDlgC() override;
    HgtTargetDlgC(const HgtTargetDlgC&) = delete;
    HgtTargetDlgC& operator=(const HgtTargetDlgC&) = delete;

    void onEvent(EventC* event, CommandC*& command) override;
    void onCommand(CommandC*& command) override;
    void activate() override;
    // Does nothing while activate is at work.
    void deactivate() override;
    bool isValid() const override;

    // Measure all (measure true) or record the existing distance; the
    // result dialog in the command when the step went through.
    void measureAll(CommandC*& command, bool measure);
    // Refreshes the live values, then may replace the command by the program's end or the face
    // dialog.
    void onMeasurementEvent(CommandC*& command);
    void readLastMeasurement();
    // Blanks the three coordinates on display; the model's target is left alone.
    void clearTargetValues();

    const FixStringT& getPointId() const { return m_pointId; }
    void setPointId(const char* id) { m_pointId.assignNarrow(id); }
    // A double because the numeric field edits one; the field's range is 1 to 9 without decimals.
    double getTargetNumber() const { return m_number; }
    // The index runs from 0 to 5 and is not checked.
    double getDistance(int index) const { return m_distances[index]; }
    double getTargetHeight() const { return m_height; }
    double getTargetEasting() const { return m_easting; }
    bool isAwaitingFaceChange() const { return m_awaitingFaceChange; }

private:
    bool measureAndRecord(bool measure);
    bool readFace(MeasValuesT& face) const;
    void showStoredTarget();
    void onKey(std::int32_t code, CommandC*& command);
    void onSoftkey(std::int16_t key, CommandC*& command);
    void onUserKey(std::int32_t code, CommandC*& command);
    void startSearch(const FixStringT& pattern, std::int16_t title, CommandC*& command);
    bool jobHasFixedPoint() const;

    HgtApplC& m_app;
    // Belongs to the application, so it must outlive this dialog, and its data survives when the
    // dialog is replaced.
    HeightTransferModelC& m_model;
    FixStringT m_pointId;
    double m_reflectorHeight;
    double m_distances[DISTANCES];
    double m_v;
    double m_hz;
    double m_easting;
    double m_northing;
    double m_height;
    double m_number;
    // True until activate has run once; it keeps an empty model target from overwriting the
    // dialog's own values.
    bool m_firstActivation;
    // Set when a stored target is shown, and not reset by this class.
    bool m_awaitingFaceChange;
    // Set during activate to block re-entry and closing.
    bool m_guard;
    // Sent by the point field, the reflector field and the program's softkeys.
    UserCmdC m_command;
    PointNoAdgC* m_pointField;
    DistanceAdgC* m_reflectorField;
    DistanceAdgC* m_distanceFields[DISTANCES];
    AngleAdgC* m_vField;
    AngleAdgC* m_hzField;
    CoordinateAdgC* m_eastingField;
    CoordinateAdgC* m_northingField;
    DistanceAdgC* m_heightField;
    NumericAdgC* m_numberField;
};
