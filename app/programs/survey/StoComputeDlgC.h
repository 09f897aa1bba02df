#pragma once
#include <cstdint>

#include "app/framework/ApplCmdC.h"
#include "app/framework/FixStringT.h"
#include "app/framework/UserDialogAdgC.h"
#include "app/programs/survey/StoCmdC.h"

class AngleAdgC;
class AngleDifferenceAdgC;
class CoordinateAdgC;
class DistanceAdgC;
class PointNoAdgC;
class SelectionListAdgC;
class SoftkeysAdgC;
class StakeOutApplC;
class StakeoutCalcC;
class StakeoutGraphAdgC;
class StringAdgC;

// The stake-out's working dialog (4100): the target, the differences from
// the reflector to it with a direction word beside each, the reading, the
// measured point and the stake-out graph. Measures and records the staked
// point, steps through the job's points, starts the point search and leads
// to the typed targets, the target's view, the EDM settings and the survey.
// Refreshes itself on every measurement event.
class StoComputeDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 4100;
    enum AdgetIdT : std::int16_t
    {
        POINT_PATTERN = 4101,
        POINT_LIST = 4102,
        REFLECTOR_HEIGHT = 4103,
        WORD_DELTA_HZ = 4104,
        DELTA_HZ = 4105,
        DISTANCE_VALUE = 4106,
        HEIGHT_VALUE = 4107,
        DELTA_ALONG = 4108,
        DELTA_ACROSS = 4109,
        DELTA_EASTING = 4110,
        DELTA_NORTHING = 4111,
        MEASURED_EASTING = 4112,
        MEASURED_NORTHING = 4113,
        MEASURED_HEIGHT = 4114,
        HZ = 4115,
        GRAPH = 4116,
        COORD_SOURCE = 4117,
        SOFTKEYS = 4118,
        WORD_DISTANCE = 4129,
        WORD_HEIGHT = 4130,
        WORD_ALONG = 4131,
        WORD_ACROSS = 4132,
    };
    enum SoftkeyT : std::int16_t
    {
        KEY_MEASURE = 4119,
        KEY_RECORD = 4120,
        KEY_MEASURE_RECORD = 4121,
        KEY_EDM = 4122,
        KEY_POINT_LIST = 4123,
        KEY_BEARING_DISTANCE = 4124,
        KEY_MANUAL_COORDS = 4125,
        KEY_POINT_SEARCH = 4126,
        KEY_COORD_VIEW = 4127,
        KEY_SURVEY = 4128,
    };
    enum ActionT : std::int32_t
    {
        ACTION_NONE = 0,
        ACTION_MANUAL_COORDS = 1,
        ACTION_BEARING_DISTANCE = 2,
        ACTION_POINT_LIST = 3,
        ACTION_COORD_VIEW = 4,
        ACTION_POINT_SEARCH = 5,
    };
    // Direction words: texts for a value of -1e-6 or more and below it.
    static constexpr TEXT_ID WORD_FARTHER = 16;
    static constexpr TEXT_ID WORD_NEARER = 17;
    static constexpr TEXT_ID WORD_LEFT = 18;
    static constexpr TEXT_ID WORD_RIGHT = 19;
    static constexpr double WORD_THRESHOLD = -1e-6;

    explicit StoComputeDlgC(StakeOutApplC* application);
    ~StoComputeDlgC() override;
    StoComputeDlgC(const StoComputeDlgC&) = delete;
    StoComputeDlgC& operator=(const StoComputeDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;
    void activate() override;
    void deactivate() override;

    virtual bool isPointReady() const;
    virtual bool recordPoint();
    virtual bool hasHeights() const;

    // One refresh as on a measurement event: reads, computation, words and
    // the graph.
    void refreshDisplay();

    std::int32_t getPendingAction() const { return m_pendingAction; }
    bool isSearchPending() const { return m_searchPending; }
    bool isShowingTargetDistance() const { return m_showTargetDistance; }
    double getDistanceValue() const { return m_distanceValue; }
    double getHeightValue() const { return m_heightValue; }
    // The word shown at the adget id (4104, 4129 to 4132).
    const FixStringT& getWord(std::int16_t adgetId) const;
    StakeoutGraphAdgC& getGraph() const { return *m_graph; }
    StakeOutApplC* getApplication() const { return m_appl; }

private:
    // The middle values, the words and the graph from the last computation.
    void showValues();
    void onKey(EventC* event, CommandC*& command);
    void onMeasurementEvent(CommandC*& command);
    void measure(CommandC*& command);
    void measureAndRecord(CommandC*& command);
    void record(CommandC*& command);
    void nextPoint(bool forward);
    void loadCurrentTarget();
    void startPointSearch(CommandC*& command);
    void onStakeoutCommand(CommandC*& command);
    void startPointList(CommandC*& command);
    void replaceByNop(CommandC*& command);

    StakeOutApplC* m_appl;
    StakeoutCalcC* m_calc;
    std::int32_t m_pendingAction;
    bool m_inActivation;
    bool m_showTargetDistance;
    bool m_searchPending;
    StoCmdC m_softkeyCommand;
    ApplCmdC m_searchCommand;
    double m_distanceValue;
    double m_heightValue;
    std::int16_t m_offsetStatus;
    FixStringT m_words[5];

    PointNoAdgC* m_patternField;
    SelectionListAdgC* m_pointList;
    StringAdgC* m_sourceField;
    DistanceAdgC* m_reflectorHeightField;
    AngleDifferenceAdgC* m_deltaHzField;
    DistanceAdgC* m_distanceFields[6];
    CoordinateAdgC* m_measuredFields[2];
    DistanceAdgC* m_measuredHeightField;
    AngleAdgC* m_hzField;
    SoftkeysAdgC* m_softkeys;
    StakeoutGraphAdgC* m_graph;
    StringAdgC* m_wordFields[5];
};
