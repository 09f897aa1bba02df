#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/programs/roads/road3d/CommonBaseDlg.h"

class SelectionListAdgC;
class SoftkeysAdgC;

// Base of the road 3D dialogs that measure a point and compare it with the
// design (road and slope stake-out and check): the measuring keys, the
// periodic refresh while the telescope turns, the position of a point
// against the alignment with the question asked once per side, and the
// recording notice.
class CommonBaseMeasDlg : public CommonBaseDlg
{
public:
    // Alignment positions.
    static constexpr int INSIDE = 0;
    static constexpr int NONE = 1;
    static constexpr int BEFORE_START = 2;
    static constexpr int BEYOND_END = 3;
    // A turn of the telescope beyond this (rad) computes again at once.
    static constexpr double REFRESH_ANGLE = 6.28e-05;
    // Without a turn, every ninth measurement event computes.
    static constexpr int REFRESH_EVENTS = 8;
    static constexpr double RANGE_TOLERANCE = 0.001;

    explicit CommonBaseMeasDlg(std::int16_t dialogId);
    ~CommonBaseMeasDlg() override;
    CommonBaseMeasDlg(const CommonBaseMeasDlg&) = delete;
    CommonBaseMeasDlg& operator=(const CommonBaseMeasDlg&) = delete;

    void measureDistance(CommandC*& command) override;
    void recordPoint(CommandC*& command) override;
    void measureAndRecord(CommandC*& command) override;
    void onEscape(CommandC*& command) override;
    void onMeasurementEvent(EventC* event, CommandC*& command) override;
    // Escape, then the measuring keys (25 distance, 26 measure and record,
    // 29 record, 23 and 24 user keys, 27 the function-key menu).
    void onKey(EventC* event, CommandC*& command) override;

    virtual void computeValues() {}
    virtual double getChainage() const;
    virtual void clearResults() {}
    virtual int beforeRecord() { return 1; }
    // The key's result record (none here); 0 when it failed (its box
    // shown). The recorded notice is the caller's, after the commit.
    virtual int recordResult();
    // The recorded notice (12685).
    static void tellRecorded();
    // What the dialog does once the key's records are in the job (the
    // target dropped, the results cleared): after the commit, before the
    // notice; nothing here.
    virtual void afterRecorded() {}
    // Whether recordResult stores a fixed point (the staked design point).
    virtual bool recordsFixedPoint() const { return false; }

    bool setReflectorHeight(double height);
    // A target as a point taken from the job sets it.
    void setTarget(double easting, double northing, double height);
    void resetRefreshCounter() { m_refreshCounter = 0; }
    // The position of the chainage against the horizontal alignment, then
    // the question for a point outside it.
    bool checkChainageRange(double chainage);
    bool confirmOutside();

    int getAlignmentPosition() const { return m_alignmentPosition; }
    void setAlignmentPosition(int position) { m_alignmentPosition = position; }
    bool isOutsideAccepted() const { return m_outsideAccepted != 0; }
    int getRefreshCounter() const { return m_refreshCounter; }

protected:
    // The check dialogs' softkeys, in their order from the first.
    enum CheckKey
    {
        CHECK_MEASURE_RECORD,
        CHECK_DISTANCE,
        CHECK_RECORD,
        CHECK_BACK,
        CHECK_SEARCH,
        CHECK_SEARCH_ALL,
        CHECK_EDM,
        CHECK_SEARCH_MODE1
    };

    // The reflector height field's command: the height goes to the
    // instrument, missing when it refused it.
    void takeReflectorHeight(double& height, CommandC*& command);
    // A check dialog's every activation. The first (firstActivation set,
    // then cleared): its line list, the next free point id, the reflector
    // height the instrument holds, the values. Then a finished search's
    // point is taken.
    void resumeCheck(SelectionListAdgC& lineList, CommandC* lineCommand, double& reflectorHeight,
                     std::uint8_t& firstActivation);
    // A stake-out dialog's every activation: the reflector height the
    // instrument holds, the point a finished search found as the target,
    // the station, the values.
    void resumeStake(double& reflectorHeight, FixStringT& chainageText);
    // Runs the check dialogs' softkey (its place from the first key).
    void runCheckKey(int key, CommandC*& command);
    // A check dialog's command: the reflector height field's, the line
    // list's (computes again), its softkeys' (firstKey the id of the first);
    // anything else is answered with nothing.
    void runCheckCommand(CommandC*& command, const EventHandlerC* reflectorField, const EventHandlerC* lineList,
                         const SoftkeysAdgC& softkeys, std::int16_t firstKey, double& reflectorHeight);
    // Computes, then clears the results of a chainage outside the road
    // that the user did not accept.
    void computeInRange();
    // A finished point search: the point found becomes the target and the
    // measured point, then computeInRange.
    void takeSearchedPoint();
    // The current station in the display unit (kept when it is missing).
    void formatCurrentChainage(FixStringT& text) const;

    std::uint8_t m_outsideAccepted;
    std::uint8_t m_refreshForced;
    int m_alignmentPosition;
    FixStringT m_signText16;
    FixStringT m_signText18;
    FixStringT m_signText19;
    FixStringT m_signText17;
    int m_refreshCounter;
    double m_previousHorizontalAngle;
    std::uint8_t m_askOutside;
    std::uint8_t m_acceptedBeforeStart;
    std::uint8_t m_acceptedBeyondEnd;
};
