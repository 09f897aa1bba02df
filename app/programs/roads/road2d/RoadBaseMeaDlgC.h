#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"

class AngleAdgC;
class CoordinateAdgC;
class DistanceAdgC;
class PointLookupC;
class PointNoAdgC;
class RoadApplC;
class SoftkeysAdgC;
class StringAdgC;
struct Road2DDataT;

// Base of the road 2D measuring dialogs: the start point (16020), the end
// point (16080) and the located points. All adgets at the base id b plus
// the offsets below; the measuring keys (25 distance, 26 measure and
// record, 29 record), the user keys, FNC, the measurement events (in EDM
// tracking modes 5 and 9 the distances follow each event) and the softkeys.
// A derived dialog adds the point it takes and its own measure-and-record.
class RoadBaseMeaDlgC : public UserDialogAdgC
{
public:
    enum OffsetT : std::int16_t
    {
        START_ID = 1,
        END_ID = 2,
        LOCATED_ID = 3,
        REFLECTOR_HEIGHT = 4,
        HZ = 5,
        V = 6,
        HORIZONTAL_DISTANCE = 7,
        LAST_HORIZONTAL_DISTANCE = 8,
        SLOPE_DISTANCE = 9,
        LAST_SLOPE_DISTANCE = 10,
        LIVE_SLOPE_DISTANCE = 11,
        LIVE_HEIGHT_DIFFERENCE = 12,
        HEIGHT_DIFFERENCE = 13,
        LAST_HEIGHT_DIFFERENCE = 14,
        LIVE_EAST = 15,
        LIVE_NORTH = 16,
        TARGET_HEIGHT = 17,
        TARGET_EAST = 18,
        TARGET_NORTH = 19,
        LIVE_HEIGHT = 20,
        CHAINAGE = 21,
        OFFSET = 22,
        DISTANCE_ALONG = 23,
        LOCATED_HEIGHT = 24,
        PPM_TEXT = 25,
        PRISM_TEXT = 26,
        CONSTANT_TEXT = 27,
        PROJECTION_TEXT = 28,
        SOFTKEY_BAR = 29,
        KEY_MEASURE_RECORD = 30,
        KEY_SEARCH = 31,
        KEY_RECORD = 32,
        KEY_DISTANCE = 33,
        KEY_SEARCH_ALL = 34,
        KEY_SEARCH_ENTRY = 35,
        KEY_EDM = 36,
        KEY_CHAINAGE = 37,
        KEY_COORDINATES = 38,
    };

    RoadBaseMeaDlgC(std::int16_t dialogId, std::int16_t baseId, RoadApplC* application);
    ~RoadBaseMeaDlgC() override;
    RoadBaseMeaDlgC(const RoadBaseMeaDlgC&) = delete;
    RoadBaseMeaDlgC& operator=(const RoadBaseMeaDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;
    void activate() override;

    // The derived dialog's step of key 26 and softkey b + 30.
    virtual void measureAndRecord(CommandC*& command) = 0;

    double getHorizontalDistance() const { return m_horizontalDistance; }
    double getLastHorizontalDistance() const { return m_lastHorizontalDistance; }
    double getTargetEast() const { return m_targetEast; }

protected:
    std::int16_t id(int offset) const { return static_cast<std::int16_t>(m_baseId + offset); }
    Road2DDataT* data() const;
    void refreshAngleValues();
    void refreshMeasuredValues(bool ask);
    void refreshAllValues();
    void measureDistance(CommandC*& command);
    // Records the current measurement as the point being taken; false
    // without a distance (its box) or a usable id.
    bool recordPoint(CommandC*& command);
    void onUserKey(std::int32_t key, CommandC*& command);
    void onKey(EventC* event, CommandC*& command);
    void onCommand(CommandC*& command);
    void onMeasurementEvent(CommandC*& command);
    void openChainageEntry(CommandC*& command);
    void startEdmSetup(CommandC*& command);
    // The range question or the chainage dropped for a located point
    // outside the element.
    void checkRange(CommandC*& command);
    void clearLocatedResults();
    // The common start and end of measureAndRecord: true when the id is
    // usable and a distance was measured (else the values are refreshed and
    // the answer is a no-operation).
    bool beginMeasureAndRecord(const FixStringT& pointId, CommandC*& command);
    void endMeasureAndRecord();
    // A measure-and-record the job refused (its box shown): the dialog
    // stays with the measurement shown and kept, nothing of the program
    // moves on, so the same key works again.
    void keepRefusedMeasurement(CommandC*& command);
    // The located-point dialogs' measure-and-record: the target located,
    // recorded and stored as record 84; the dialog stays.
    void measureAndRecordLocated(CommandC*& command);
    // Softkey b + 38: the coordinate view of the located point over this
    // dialog.
    void openCoordinateView(CommandC*& command);
    // Replaces this dialog by the one given (null: nothing).
    static void replaceBy(DialogAdgC* next, CommandC*& command);
    static void answerNop(CommandC*& command);

    RoadApplC* m_application;
    UserCmdC m_command;
    double m_reflectorHeight;
    double m_verticalAngle;
    double m_horizontalAngle;
    double m_horizontalDistance;
    double m_lastHorizontalDistance;
    double m_slopeDistance;
    double m_lastSlopeDistance;
    double m_liveSlopeDistance;
    double m_heightDifference;
    double m_lastHeightDifference;
    double m_liveHeightDifference;
    double m_liveEast;
    double m_liveNorth;
    double m_liveHeight;
    double m_targetEast;
    double m_targetNorth;
    double m_targetHeight;
    FixStringT m_ppmText;
    FixStringT m_prismText;
    FixStringT m_constantText;
    FixStringT m_projectionText;
    PointNoAdgC* m_idFields[3];
    DistanceAdgC* m_reflectorField;
    AngleAdgC* m_angleFields[2];
    DistanceAdgC* m_distanceFields[8];
    CoordinateAdgC* m_coordinateFields[6];
    DistanceAdgC* m_locatedFields[4];
    StringAdgC* m_textFields[4];
    SoftkeysAdgC* m_softkeys;
    std::int16_t m_baseId;
    PointLookupC* m_lookup;
};
