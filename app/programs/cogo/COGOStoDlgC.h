#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"

class AngleDifferenceAdgC;
class COGOApplC;
class CoordinateAdgC;
class DistanceAdgC;
class SelectionListAdgC;
class SoftkeysAdgC;
class StakeoutGraphAdgC;
class StringAdgC;

// The stake-out of a point computed by a COGO task (11345), seen from the
// station: the angle to turn the telescope (in either face), the horizontal
// distance still to go along the line of sight (the measured distance
// reduced by the projection and height-reduction ppm), the easting,
// northing and height to go, their direction words and the stake-out graph
// bound to the dialog's own values. The staked point is recorded as a COGO
// stake-out record; back returns to the task's result.
class COGOStoDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 11345;
    static constexpr std::int16_t POINT_LIST = 11346;
    static constexpr std::int16_t REFLECTOR_HEIGHT = 11347;
    static constexpr std::int16_t ANGLE_TO_TURN = 11348;
    static constexpr std::int16_t DISTANCE_TO_GO = 11349;
    static constexpr std::int16_t HEIGHT_TO_GO = 11350;
    static constexpr std::int16_t EAST_TO_GO = 11351;
    static constexpr std::int16_t NORTH_TO_GO = 11352;
    static constexpr std::int16_t HEIGHT_WORD = 11353;
    static constexpr std::int16_t MEASURED_NORTH = 11354;
    static constexpr std::int16_t MEASURED_HEIGHT = 11355;
    static constexpr std::int16_t ANGLE_WORD = 11356;
    static constexpr std::int16_t DISTANCE_WORD = 11357;
    static constexpr std::int16_t SOFTKEY_BAR = 11358;
    static constexpr std::int16_t KEY_MEASURE_RECORD = 11359;
    static constexpr std::int16_t KEY_EDM = 11360;
    static constexpr std::int16_t KEY_BACK = 11361;
    static constexpr std::int16_t KEY_MEASURE = 11362;
    static constexpr std::int16_t KEY_RECORD = 11363;
    static constexpr std::int16_t GRAPH = 11364;
    // A missing value's word.
    static constexpr const char* NO_WORD = "---";

    explicit COGOStoDlgC(COGOApplC* application);
    ~COGOStoDlgC() override;
    COGOStoDlgC(const COGOStoDlgC&) = delete;
    COGOStoDlgC& operator=(const COGOStoDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;
    void activate() override;

    // Target, reads, differences, words and graph, as after a measurement.
    void refresh();
    // Stores the staked point's record; true when it went into the job
    // (the serial interface's box and the memory box shown here).
    bool record();
    void measure(CommandC*& command);
    void measureAndRecord(CommandC*& command);

    SelectionListAdgC& getList() const { return *m_list; }
    double getAngleToTurn() const { return m_angleToTurn; }
    double getDistanceShown() const { return m_distanceShown; }
    double getDistanceToGo() const { return m_distanceToGo; }
    double getReducedDistance() const { return m_reducedDistance; }
    double getHeightToGo() const { return m_heightToGo; }
    double getEastToGo() const { return m_eastToGo; }
    double getNorthToGo() const { return m_northToGo; }
    double getTargetEast() const { return m_targetE; }
    double getTargetNorth() const { return m_targetN; }
    double getTargetHeight() const { return m_targetH; }
    const FixStringT& getAngleWord() const { return m_angleWord; }
    const FixStringT& getDistanceWord() const { return m_distanceWord; }
    const FixStringT& getHeightWord() const { return m_heightWord; }
    bool getFaceFlag() const { return m_faceFlag != 0; }
    StakeoutGraphAdgC& getGraph() const { return *m_graph; }

    // The angle to turn from the bearing to the target and the horizontal
    // direction read, by the face rule; no value when an input has none.
    static double angleToTurn(double bearing, double hz, double v, bool faceFlag);

private:
    void takeTarget();
    void back(CommandC*& command);
    void userKey(std::int32_t code, CommandC*& command);

    COGOApplC* m_application;
    UserCmdC m_command;
    double m_reflectorHeight;
    double m_instrumentHeight;
    double m_angleToTurn;
    double m_distanceShown;
    double m_distanceToGo;
    double m_heightToGo;
    double m_eastToGo, m_northToGo;
    double m_hz, m_v, m_hd;
    double m_bearingToTarget;
    double m_reducedDistance;
    double m_distanceToTarget;
    FixStringT m_stationId;
    double m_stationE, m_stationN, m_stationH;
    double m_targetE, m_targetN, m_targetH;
    double m_measuredE, m_measuredN, m_measuredH;
    double m_heightReductionPpm, m_projectionPpm;
    std::uint8_t m_faceFlag;
    std::uint8_t m_noDistance;
    FixStringT m_angleWord, m_distanceWord, m_heightWord;
    SelectionListAdgC* m_list;
    DistanceAdgC* m_reflectorField;
    AngleDifferenceAdgC* m_angleField;
    DistanceAdgC* m_distanceField;
    DistanceAdgC* m_heightField;
    DistanceAdgC* m_eastField;
    DistanceAdgC* m_northField;
    CoordinateAdgC* m_measuredNorthField;
    DistanceAdgC* m_measuredHeightField;
    StringAdgC* m_wordFields[3];
    StakeoutGraphAdgC* m_graph;
    SoftkeysAdgC* m_softkeys;
};
