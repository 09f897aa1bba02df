#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"

class AngleDifferenceAdgC;
class DistanceAdgC;
class PointNoAdgC;
class RoadApplC;
class SelectionListAdgC;
class SoftkeysAdgC;
class StakeoutGraphAdgC;
class StringAdgC;
struct Road2DDataT;

// Road 2D, dialog 16270: the stake-out of the element's chainages (stepped
// with left and right in the chainage list, wrapping at both ends) on the
// centre line or an offset side, or of a curve's centre. Each measurement
// event recomputes the stake point and what to turn, move and fill; the
// measuring softkeys record the measurement, the staked point as a fixed
// point and the stake result.
class RoadStoDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 16270;
    static constexpr std::int16_t POINT_ID = 16271;
    static constexpr std::int16_t REFLECTOR_HEIGHT = 16272;
    static constexpr std::int16_t CHAINAGE_LABEL = 16273;
    static constexpr std::int16_t CHAINAGE_LIST = 16274;
    static constexpr std::int16_t SIDE_LABEL = 16275;
    static constexpr std::int16_t SIDE_LIST = 16276;
    static constexpr std::int16_t TURN_WORD = 16277;
    static constexpr std::int16_t TURN = 16278;
    static constexpr std::int16_t DISTANCE_WORD = 16279;
    static constexpr std::int16_t DISTANCE = 16280;
    static constexpr std::int16_t HEIGHT_WORD = 16281;
    static constexpr std::int16_t HEIGHT = 16282;
    static constexpr std::int16_t ALONG_WORD = 16283;
    static constexpr std::int16_t ALONG = 16284;
    static constexpr std::int16_t ACROSS_WORD = 16285;
    static constexpr std::int16_t ACROSS = 16286;
    static constexpr std::int16_t GRAPH = 16287;
    static constexpr std::int16_t SOFTKEY_BAR = 16288;
    static constexpr std::int16_t MEASURE_RECORD_SOFTKEY = 16289;
    static constexpr std::int16_t RECORD_SOFTKEY = 16290;
    static constexpr std::int16_t BACK_SOFTKEY = 16291;
    static constexpr std::int16_t DISTANCE_SOFTKEY = 16292;
    static constexpr std::int16_t EDM_SOFTKEY = 16293;
    static constexpr TEXT_ID CHAINAGE_TEXT = 252;
    static constexpr TEXT_ID SIDE_TEXT = 251;
    static constexpr TEXT_ID LEFT_TEXT = 12800;
    static constexpr TEXT_ID CENTRE_TEXT = 12801;
    static constexpr TEXT_ID RIGHT_TEXT = 12802;
    // The last station index never exceeds this.
    static constexpr std::int32_t MAX_INDEX = 10000;

    explicit RoadStoDlgC(RoadApplC* application);
    ~RoadStoDlgC() override;
    RoadStoDlgC(const RoadStoDlgC&) = delete;
    RoadStoDlgC& operator=(const RoadStoDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;
    void activate() override;

    // The last station index: the whole intervals from the first chainage
    // to the end of the element, at most MAX_INDEX; 0 without an interval.
    static std::int32_t lastIndex(const Road2DDataT& data);
    // The measurement under the stake point id, then the staked point, all
    // in one transaction (none of them stays when one fails); false when
    // the id is not usable or a record failed. The stake id moves on once
    // they are stored.
    bool recordMeasurementAndStake();
    // The fixed point and record 86, or the centre records 89 and 90, both
    // or neither; true when stored or nothing had to be (records to the
    // serial interface).
    bool recordStakePoint();
    StakeoutGraphAdgC* getGraph() const { return m_graph; }

private:
    Road2DDataT* data() const;
    void onKey(EventC* event, CommandC*& command);
    void onMeasurement(CommandC*& command);
    void onCommand(CommandC*& command);
    void onUserKey(std::int32_t key, CommandC*& command);
    // The stake point of the current chainage and side, the values and the
    // graph.
    void recompute();
    void replaceByEntry(CommandC*& command);

    RoadApplC* m_application;
    UserCmdC m_command;
    FixStringT m_chainageLabel;
    FixStringT m_sideLabel;
    PointNoAdgC* m_pointId;
    StringAdgC* m_labels[2];
    SelectionListAdgC* m_chainageList;
    SelectionListAdgC* m_sideList;
    DistanceAdgC* m_reflectorField;
    AngleDifferenceAdgC* m_turnField;
    DistanceAdgC* m_valueFields[4];
    StringAdgC* m_wordFields[5];
    StakeoutGraphAdgC* m_graph;
    SoftkeysAdgC* m_softkeys;
};
