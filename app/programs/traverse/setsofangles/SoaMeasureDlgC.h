#pragma once
#include <cstdint>

#include "app/adgets/AngleAdgC.h"
#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/NumericAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/framework/FixStringT.h"
#include "app/framework/UserDialogAdgC.h"
#include "app/framework/UserDlgCmdC.h"
#include "app/storage/FSSoaMeasC.h"

class FSWriteTransactionC;
class SoaApplC;
class SoaWorkDataC;

// Measuring the sets (31624): every cycle points at the targets in face I in
// their order, then in face II backwards, each pointing read twice. The run
// control decides after every stored pointing what comes next: the change of
// face, the closing pointing, the checks at the end of a face and a cycle,
// the writing of the cycle, the checks between cycles, the redo of failed
// cycles and the results of the targets.
class SoaMeasureDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 31624;
    static constexpr std::int16_t TARGET_FIELD = 31625;
    static constexpr std::int16_t HEIGHT_FIELD = 31626;
    static constexpr std::int16_t HZ_FIELD = 31627;
    static constexpr std::int16_t V_FIELD = 31628;
    static constexpr std::int16_t DISTANCE_FIELD = 31629;
    static constexpr std::int16_t CYCLE_FIELD = 31630;
    static constexpr std::int16_t SOFTKEY_BAR = 31631;
    static constexpr std::int16_t KEY_ALL = 31632;
    static constexpr std::int16_t KEY_DIST = 31633;
    static constexpr std::int16_t KEY_RECORD = 31634;
    static constexpr std::int16_t KEY_EDM = 31636;

    explicit SoaMeasureDlgC(SoaApplC* application);
    ~SoaMeasureDlgC() override;
    SoaMeasureDlgC(const SoaMeasureDlgC&) = delete;
    SoaMeasureDlgC& operator=(const SoaMeasureDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;
    void activate() override;

    // The run control, after pointing k was stored (the face of its reading
    // in the work data).
    void advance(int position);
    // The first position after k whose pointing is still to measure (1 when
    // none is: result 0).
    int nextPointing(int position);
    int nextRedoCycle(int cycle);
    // A check between cycles of one kind (0 Hz, 1 V, 2 slope distance) over
    // every target, its failures marked in the job; true when one failed
    // (its box is the caller's).
    bool checkBetweenCycles(const FixStringT& stationId, int kind);
    // Writes the cycle's pointings and results in one transaction; false
    // when it failed (nothing of it stored, its box shown).
    bool storeCycle(const FixStringT& jobName, const FixStringT& stationId, bool redo);
    // False when a pointing could not be read (the positions then unknown).
    bool reloadCycle(const FixStringT& stationId);
    // The newest stored pointing of the target entry in that cycle and face;
    // false when none is stored.
    bool findStoredPointing(const FixStringT& stationId, int target, int cycle, int face, FSSoaMeasC& found);
    // Marks the target's stored pointings of the cycle (each deleted and
    // written again); a failure shows its box and sets m_marksFailed.
    void markStoredMeasurements(const FixStringT& stationId, int target, int cycle);
    // The cycle's stored results, all or none; false (its box shown) when
    // a delete failed.
    bool deleteStoredCycleResults(int cycle);

    void recordPointing(int position);
    void showCurrentTarget();
    bool isRunComplete() const { return m_runComplete != 0; }
    int getShownCycle() const;
    const FixStringT& getTargetId() const { return m_targetId; }
    double getSlopeDistance() const { return m_slopeDistance; }
    double getHz() const { return m_hz; }
    double getV() const { return m_v; }
    // The angles shown, as a measurement event refreshes them.
    void refreshAngles();

private:
    CommandC* answer(std::int32_t value);
    void startFresh();
    void onKey(std::int32_t keyCode, CommandC*& command);
    void onSoftkey(CommandC*& command);
    void onMeasureAll(CommandC*& command);
    void onDistance(CommandC*& command);
    void onRecord(CommandC*& command);
    void openEdmSettings(CommandC*& command);
    void afterRecording(CommandC*& command);
    int positionToRecord() const;
    int targetOfPosition(int position) const;
    int pointingsPerFace() const;
    void takeReading(int position);
    void endOfCycle(int position, const FixStringT& jobName, const FixStringT& stationId);
    // The measured and checked cycle, ended at the position, written to the
    // job; then the next cycle, the next redo or the end of the run. A cycle
    // not written stays for the record keys.
    void storeCycleAndGoOn(int position, const FixStringT& jobName, const FixStringT& stationId);
    void markSpreadFailure(int worst, int group);
    void reduceDirections();
    // After the last cycle (or at a start with no cycle left): the checks
    // between cycles, then the redo question or the results. The checks'
    // marks and the results are one transaction, begun's when given (the
    // last cycle's key), committed before the boxes.
    // False when a write failed (its box shown): rolled back, and the run's
    // state as it was before.
    bool finishRun(const FixStringT& jobName, const FixStringT& stationId, FSWriteTransactionC* begun = nullptr);
    void changeFace(std::int16_t face);
    void restartCycle();

    SoaApplC* m_application;
    SoaWorkDataC* m_workData;
    std::uint16_t m_targetCount;
    std::uint16_t m_cycleCount;
    std::uint16_t m_closureMode;
    std::uint8_t m_runComplete;
    // No cycle left at the start: the checks between cycles run again on the
    // first activation.
    std::uint8_t m_resumeChecks;
    // Set while a softkey, the exit question or a prompt runs its boxes.
    std::uint8_t m_busy;
    // A check's mark could not be written (its box shown): the run's
    // writes are rolled back.
    bool m_marksFailed = false;
    // The position that ended a cycle whose store failed; 0 for none.
    int m_unstoredPosition;
    struct BusyT
    {
        explicit BusyT(std::uint8_t& flag) : m_flag(flag), m_was(flag) { m_flag = 1; }
        ~BusyT() { m_flag = m_was; }
        BusyT(const BusyT&) = delete;
        BusyT& operator=(const BusyT&) = delete;
        std::uint8_t& m_flag;
        std::uint8_t m_was;
    };
    FixStringT m_targetId;
    double m_targetHeight;
    double m_hz;
    double m_v;
    double m_slopeDistance;
    double m_cycle;
    UserDlgCmdC m_command;
    StringAdgC m_targetField;
    DistanceAdgC m_heightField;
    AngleAdgC m_hzField;
    AngleAdgC m_vField;
    DistanceAdgC m_distanceField;
    NumericAdgC m_cycleField;
    SoftkeysAdgC m_softkeys;
};
