/*
 * Declares a measuring dialog in which the values shown are kept as plain members, next to words
 * for their direction and pointers to the screen fields. The measuring base drives it through the
 * overridden hooks: a measurement leads to computeValues, and a recording passes through
 * beforeRecord, recordResult and afterRecorded. The station, the chosen line and the curve-centre
 * flag decide which design point the measurement is compared with. Code outside the dialog can
 * read the values and words through the getters.
 */
#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/UserCmdC.h"
#include "app/programs/roads/alignment/RoadPoint3DC.h"
#include "app/programs/roads/road3d/CommonBaseMeasDlg.h"

class AngleDifferenceAdgC;
class CoordinateAdgC;
class DistanceAdgC;
class PointNoAdgC;
class SelectionListAdgC;
class SoftkeysAdgC;
class StringAdgC;

// The road stake-out (12470): the design point at the current station on
// the chosen line of the road (or, in the curve-centre mode, the centre of
// the curve at the start chainage), and for each measured point how far to
// turn and to move, the chainage difference, the offset and the cut or
// fill. Records the measurement, the design point as a fixed point and the
// stake result.
class StakeRoadDlgC : public CommonBaseMeasDlg
{
public:
    // The ids run without a gap from the dialog at 12470 to the last key at 12495, so an id added
    // in the middle would have to shift those behind it.
    static constexpr std::int16_t DIALOG_ID = 12470;
    static constexpr std::int16_t POINT_ID = 12471;
    static constexpr std::int16_t REFLECTOR_HEIGHT = 12472;
    static constexpr std::int16_t LINE_LABEL = 12473;
    static constexpr std::int16_t LINE_LIST = 12474;
    static constexpr std::int16_t CHAINAGE_LABEL = 12475;
    static constexpr std::int16_t CHAINAGE_LIST = 12476;
    static constexpr std::int16_t TURN_WORD = 12477;
    static constexpr std::int16_t ANGLE_DIFFERENCE = 12478;
    static constexpr std::int16_t DISTANCE_WORD = 12479;
    static constexpr std::int16_t DISTANCE_DIFFERENCE = 12480;
    static constexpr std::int16_t CHAINAGE_DIFFERENCE = 12481;
    static constexpr std::int16_t CHAINAGE_WORD = 12482;
    static constexpr std::int16_t OFFSET = 12483;
    static constexpr std::int16_t OFFSET_WORD = 12484;
    static constexpr std::int16_t HEIGHT_WORD = 12485;
    static constexpr std::int16_t HEIGHT_DIFFERENCE = 12486;
    static constexpr std::int16_t DESIGN_EASTING = 12487;
    static constexpr std::int16_t DESIGN_NORTHING = 12488;
    static constexpr std::int16_t DESIGN_HEIGHT = 12489;
    static constexpr std::int16_t SOFTKEYS = 12490;
    // The five key ids are neighbours, 12491 to 12495, so a loop from the first to the last meets
    // each key once. Keep them adjacent and in this order.
    static constexpr std::int16_t KEY_MEASURE_RECORD = 12491;
    static constexpr std::int16_t KEY_DISTANCE = 12492;
    static constexpr std::int16_t KEY_RECORD = 12493;
    static constexpr std::int16_t KEY_BACK = 12494;
    static constexpr std::int16_t KEY_EDM = 12495;
    static constexpr TEXT_ID LINE_TEXT = 249;
    static constexpr TEXT_ID CHAINAGE_TEXT = 250;
    // Below this turn (rad) between two events the telescope stands still.
    static constexpr double STILL_ANGLE = 2.35e-05;

    StakeRoadDlgC();
    ~StakeRoadDlgC() override;
    // The fields are held by raw pointers, so a memberwise copy would share them with the original
    // and both would lay claim to them.
    StakeRoadDlgC(const StakeRoadDlgC&) = delete;
    StakeRoadDlgC& operator=(const StakeRoadDlgC&) = delete;

    bool isUsable() const override;
    void activate() override;
    // Leaves everything as it stands and does not pass the call on to the base.
    void deactivate() override {}
    // The command comes by reference to the pointer, so a handler can put another command in its
    // place. STILL_ANGLE, the limit for the turn between two events, is about 4.8 seconds of arc,
    // or some 2.4 mm sideways at 100 m.
    void onMeasurementEvent(EventC* event, CommandC*& command) override;
    void onKey(EventC* event, CommandC*& command) override;
    void computeValues() override;
    void clearResults() override;
    int beforeRecord() override;
    int recordResult() override;
    void afterRecorded() override;
    // Holds in both modes: the answer does not depend on the curve-centre flag.
    bool recordsFixedPoint() const override { return true; }

    // Stores the flag and nothing else. The design point and the values shown are not worked out
    // again here, so set the mode before they are computed.
    void setCurveCentreMode(bool on) { m_curveCentreMode = on ? 1 : 0; }
    bool isCurveCentreMode() const { return m_curveCentreMode != 0; }
    // The sign words of the values shown.
    void refreshLabels();
    // Steps the station; undone when the operator declines a station
    // outside the alignment.
    void stepStation(bool forward);

    // The texts are returned by reference: they change with the dialog's next update and must not
    // be kept beyond its life.
    const FixStringT& getChainageText() const { return m_chainageText; }
    const FixStringT& getChainageWord() const { return m_chainageLabel; }
    const FixStringT& getDistanceWord() const { return m_distanceLabel; }
    const FixStringT& getTurnWord() const { return m_turnLabel; }
    const FixStringT& getOffsetWord() const { return m_offsetLabel; }
    const FixStringT& getHeightWord() const { return m_heightLabel; }
    // Reading computes nothing; each getter returns the number last stored.
    double getChainageDifference() const { return m_chainageDifference; }
    double getDistanceDifference() const { return m_distanceDifference; }
    double getAngleDifference() const { return m_angleDifference; }
    double getOffset() const { return m_offset; }
    double getHeightDifferenceToGo() const { return m_heightDifferenceToGo; }
    const RoadPoint3DC& getDesignPoint() const { return m_designPoint; }
    // Both lists are handed out for changing, while the dialog keeps the pointers. The pointers
    // are followed without a test, so the lists must exist before the call.
    SelectionListAdgC& lineList() { return *m_lineList; }
    SelectionListAdgC& chainageList() { return *m_chainageList; }

private:
    void onCommand(CommandC*& command) override;
    void quickRefresh();
    void back(CommandC*& command);
    RoadPoint3DC measuredPoint() const;
    void takeCurveCentre();

    FixStringT m_label249;
    FixStringT m_label250;
    FixStringT m_chainageText;
    double m_reflectorHeight;
    double m_designEasting;
    double m_designNorthing;
    double m_designHeight;
    FixStringT m_chainageLabel;
    double m_chainageDifference;
    FixStringT m_distanceLabel;
    double m_distanceDifference;
    FixStringT m_turnLabel;
    double m_angleDifference;
    FixStringT m_offsetLabel;
    double m_offset;
    FixStringT m_heightLabel;
    double m_heightDifferenceToGo;
    // Flags are kept as bytes, with zero for no, like the curve-centre flag, which is set to 1 or
    // 0 and tested against zero.
    std::uint8_t m_firstActivation;
    std::uint8_t m_afterRecording;
    RoadPoint3DC m_designPoint;
    // Being a value member, the command exists before the constructor's body runs and until after
    // the destructor's body, so fields made and deleted in those bodies can point at it
    // throughout.
    UserCmdC m_command;
    PointNoAdgC* m_pointIdField;
    DistanceAdgC* m_reflectorField;
    StringAdgC* m_lineLabelField;
    SelectionListAdgC* m_lineList;
    StringAdgC* m_chainageLabelField;
    SelectionListAdgC* m_chainageList;
    StringAdgC* m_turnWordField;
    AngleDifferenceAdgC* m_angleField;
    StringAdgC* m_distanceWordField;
    DistanceAdgC* m_distanceField;
    StringAdgC* m_chainageWordField;
    DistanceAdgC* m_chainageField;
    StringAdgC* m_offsetWordField;
    DistanceAdgC* m_offsetField;
    StringAdgC* m_heightWordField;
    DistanceAdgC* m_heightField;
    CoordinateAdgC* m_designEastingField;
    CoordinateAdgC* m_designNorthingField;
    DistanceAdgC* m_designHeightField;
    SoftkeysAdgC* m_softkeys;
    std::uint8_t m_curveCentreMode;
};
