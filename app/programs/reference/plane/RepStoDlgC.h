#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"
#include "app/programs/reference/plane/RepStakeoutCalc.h"

class AngleDifferenceAdgC;
class CoordinateAdgC;
class DistanceAdgC;
class PointNoAdgC;
class SoftkeysAdgC;
class StakeoutGraphAdgC;
struct RefPlaneStateT;

// The stake-out of the foot point (15690): the angle to turn, the distance
// still to go and the height difference to the foot point seen from the
// station, with the stake-out graph bound to the dialog's own values. The
// target is the state's foot point at every refresh; the staked point is
// recorded as a COGO stake-out record under the dialog's point id.
class RepStoDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 15690;
    static constexpr std::int16_t POINT_ID = 15691;
    static constexpr std::int16_t REFLECTOR_HEIGHT = 15692;
    static constexpr std::int16_t TARGET_HEIGHT = 15693;
    static constexpr std::int16_t ANGLE_TO_TURN = 15694;
    static constexpr std::int16_t DISTANCE_TO_GO = 15695;
    static constexpr std::int16_t HEIGHT_DIFFERENCE = 15696;
    static constexpr std::int16_t GRAPH = 15697;
    static constexpr std::int16_t SOFTKEY_BAR = 15698;
    static constexpr std::int16_t KEY_MEASURE_RECORD = 15699;
    static constexpr std::int16_t KEY_EDM = 15700;
    static constexpr std::int16_t KEY_DISTANCE = 15701;
    static constexpr std::int16_t KEY_RECORD = 15702;

    explicit RepStoDlgC(RefPlaneStateT* state);
    ~RepStoDlgC() override;
    RepStoDlgC(const RepStoDlgC&) = delete;
    RepStoDlgC& operator=(const RepStoDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;
    void activate() override;

    // The target from the foot point, the instrument's reads, the
    // computation and the graph, as after a measurement event.
    void refresh();
    // Writes the stake-out record; 0 when the job is full (its box shown),
    // 1 after the long beep, 2 with status 76 (nothing written or sent,
    // the serial interface's box shown).
    std::int32_t storeResult();

    FixStringT& pointId() { return m_pointId; }
    double getAngleToTurn() const { return m_angleToTurn; }
    double getDistanceToGo() const { return m_distanceToGo; }
    double getDistanceDifference() const { return m_distanceDifference; }
    double getHeightDifference() const { return m_heightDifference; }
    double getTargetDistance() const { return m_targetDistance; }
    double getTargetHeight() const { return m_target[2]; }
    double& targetHeight() { return m_target[2]; }
    bool hasNoDistanceYet() const { return m_noDistance != 0; }
    StakeoutGraphAdgC& getGraph() const { return *m_graph; }

private:
    void measure();
    void measureAndRecord();
    // Stores and says so: the recorded box, or the interface's box.
    void record();

    FixStringT m_pointId;
    double m_reflectorHeight;
    double m_instrumentHeight;
    double m_angleToTurn;
    double m_distanceToGo;
    double m_distanceDifference;
    double m_heightDifference;
    double m_hz;
    double m_v;
    double m_horizontalDistance;
    double m_ppmHeight;
    double m_ppmProjection;
    double m_azimuth;
    double m_reducedDistance;
    double m_targetDistance;
    double m_station[3];
    double m_target[3];
    double m_measured[3];
    std::uint8_t m_face;
    std::uint8_t m_noDistance;
    RefPlaneStateT* m_state;
    UserCmdC m_command;
    PointNoAdgC* m_idField;
    DistanceAdgC* m_reflectorField;
    CoordinateAdgC* m_targetHeightField;
    AngleDifferenceAdgC* m_angleField;
    DistanceAdgC* m_distanceField;
    DistanceAdgC* m_heightField;
    StakeoutGraphAdgC* m_graph;
    SoftkeysAdgC* m_softkeys;
};
