#pragma once
#include <cstdint>
#include <memory>

#include "app/framework/FixStringT.h"
#include "app/programs/traverse/setsofangles/SoaAvgOutOfTolInfoC.h"
#include "app/programs/traverse/setsofangles/SoaLimitsT.h"
#include "app/programs/traverse/setsofangles/SoaSimpleMeasC.h"
#include "app/storage/FSSoaMeasC.h"
#include "app/storage/FSSoaResultC.h"
#include "app/storage/FSSoaResultForCycleC.h"
#include "app/storage/FSSoaStnInfoC.h"
#include "app/storage/FSSoaTgInfoC.h"

// The one work object of the sets-of-angles program, shared by its dialogs:
// the station, the limits, the targets, the pointings and per-target results
// of the cycle being measured, the two readings of the pointing being
// measured and the out-of-tolerance flags. Created on first use and kept for
// the life of the library, so the limits and targets outlive a run.
// Positions, targets and cycles are 1-based; an unset count holds UNSET.
class SoaWorkDataC
{
public:
    static constexpr int MAX_TARGETS = 8;
    static constexpr int TARGET_ENTRIES = 9;
    static constexpr int MAX_CYCLES = 10;
    static constexpr int POSITIONS = 18;
    static constexpr std::uint16_t UNSET = 0xFFFF;
    // Groups of a pointing and of a cycle result.
    static constexpr int GROUP_HZ = 0;
    static constexpr int GROUP_V = 1;
    static constexpr int GROUP_SD = 2;
    // The name of the closing pointing's target.
    static constexpr const char* CLOSING_ID = "zero";

    static SoaWorkDataC* getInstance();

    // Everything back to the state of the library's start (no limits set).
    void reinitialise() { *this = SoaWorkDataC(); }
    // The whole state kept aside and put back: what a key changed before
    // its writes were rolled back goes back with them.
    struct StateT;
    std::unique_ptr<StateT> saveState() const;
    void restoreState(const StateT& state);
    // What a program run leaves behind goes; the limits, the target table,
    // the current target, the redo list and the flags started, closing done
    // and redo mode stay.
    void resetMeasurement();
    void clearStation();
    int setStation(const FixStringT& stationId);
    void setTargetCount(std::uint16_t count) { m_targetCount = count; }
    void setCycleCount(std::uint16_t count) { m_cycleCount = count; }
    void setClosureMode(std::uint16_t mode) { m_closureMode = mode; }
    int setLimits(const SoaLimitsT& limits);
    void setCurrentCycle(std::uint16_t cycle) { m_currentCycle = cycle; }
    void setCurrentPointing(std::uint16_t position) { m_currentPointing = position; }
    void setFace(std::uint16_t face) { m_face = face; }
    void setCurrentTarget(std::uint16_t target) { m_currentTarget = target; }
    void setCyclePending(int cycle, std::uint16_t value);
    std::uint8_t storeReading(int slot, const SoaSimpleMeasC& reading);
    void clearReadings();
    int storePointing(int position, const FSSoaMeasC& pointing);
    void clearPointings();
    void markPointingForRedo(int position, int group);
    int isPointingGroupUnset(int position, int group) const;
    int storeCycleResult(int target, const FSSoaResultForCycleC& result);
    void clearCycleResults();
    void clearCycleResultGroup(int target, int group);
    void clearOutOfTolFlags();
    // The target table's entry (1 to 9), as the target dialog stores it.
    void setTarget(int target, const FSSoaTgInfoC& info);

    // The face mean of the target's cycle-result entry: mean distance, mean
    // elevation, mean direction, 2C and vertical index from the two faces.
    int combineFaces(int target);
    // The target's result over the stored cycle results of the station.
    FSSoaResultC computeTargetResult(int target);

    // The checks against the limits (1 within tolerance, 0 not; a quantity
    // equal to its limit passes). The two readings of a pointing:
    int checkHzReadings(double hz1, double hz2) const;
    int checkVReadings(double v1, double v2) const;
    int checkSdReadings(double sd1, double sd2) const;
    // Hz of target 1 against the closing entry's in face 0 (I) or else II.
    int checkMisclosure(int face) const;
    // The spreads within the cycle in memory: 0, or the entry (1..P for 2C,
    // 1..n for the index) farthest from the mean.
    int checkCollimationSpread() const;
    int checkIndexSpread() const;
    // One target over the stored cycle results: 0, or the cycle farthest
    // from the mean, whose out-of-tolerance flags are set (of every target
    // when the target is 1).
    int checkHzBetweenCycles(int target);
    int checkVBetweenCycles(int target);
    int checkSdBetweenCycles(int target);

    // The mean of two Hz readings of a pointing; two on either side of zero
    // are averaged across it (into [0, 2 pi]).
    static double meanOfHzReadings(double hz1, double hz2);

    // Lookups in the current job (system text 913): the first record of the
    // station (and target, cycle), or the default (unset) record.
    FSSoaStnInfoC findStationInfo(const FixStringT& stationId);
    FSSoaTgInfoC findTargetInfo(const FixStringT& stationId, std::int32_t target);
    FSSoaResultForCycleC findCycleResult(const FixStringT& stationId, std::int32_t target, std::int32_t cycle);
    void loadTargets(const FixStringT& stationId);

    FixStringT getStationId() const { return m_stationId; }
    bool isStationSet() const { return m_stationSet != 0; }
    bool isLimitsSet() const { return m_limitsSet != 0; }
    bool isTargetsSet() const { return m_targetsSet != 0; }
    void setTargetsSet(bool set) { m_targetsSet = set ? 1 : 0; }
    bool isCycleCheckFailed() const { return m_cycleCheckFailed != 0; }
    void setCycleCheckFailed(bool failed) { m_cycleCheckFailed = failed ? 1 : 0; }
    bool isStarted() const { return m_started != 0; }
    void setStarted(bool started) { m_started = started ? 1 : 0; }
    bool isClosingDone() const { return m_closingDone != 0; }
    void setClosingDone(bool done) { m_closingDone = done ? 1 : 0; }
    bool isRedoMode() const { return m_redoMode != 0; }
    void setRedoMode(bool on) { m_redoMode = on ? 1 : 0; }
    // The redo list: cycle numbers to measure again, at most ten.
    int addRedoCycle(std::uint16_t cycle);
    void clearRedoList() { m_redoCount = 0; }
    std::uint16_t getRedoCount() const { return m_redoCount; }
    std::uint16_t getRedoCycle(int index) const;
    std::uint16_t getTargetCount() const { return m_targetCount; }
    std::uint16_t getCycleCount() const { return m_cycleCount; }
    std::uint16_t getClosureMode() const { return m_closureMode; }
    std::uint16_t getCurrentCycle() const { return m_currentCycle; }
    std::uint16_t getCurrentPointing() const { return m_currentPointing; }
    std::uint16_t getFace() const { return m_face; }
    std::uint16_t getCurrentTarget() const { return m_currentTarget; }
    std::uint16_t getCyclePending(int cycle) const;
    const SoaLimitsT& getLimits() const { return m_limits; }
    SoaLimitsT* getLimitsRecord() { return &m_limits; }
    const FSSoaTgInfoC& getTarget(int target) const;
    const FSSoaMeasC& getPointing(int position) const;
    const FSSoaResultForCycleC& getCycleResult(int target) const;
    const SoaSimpleMeasC& getReading(int slot) const;
    bool getOutOfTolFlag(int cycle, int target, int flag) const;
    void setOutOfTolFlag(int cycle, int target, int flag);

private:
    SoaWorkDataC();
    double limitRadians(int role) const;
    int checkSpread(const double* values, int count, double limit) const;
    int checkBetweenCycles(int target, int flag, int role);
    SoaWorkDataC(const SoaWorkDataC&) = default;
    SoaWorkDataC& operator=(const SoaWorkDataC&) = default;
    ~SoaWorkDataC() = default;

    std::uint8_t m_stationSet;
    std::uint8_t m_limitsSet;
    std::uint8_t m_targetsSet;
    std::uint8_t m_cycleCheckFailed;
    std::uint8_t m_started;
    std::uint8_t m_closingDone;
    std::uint8_t m_redoMode;
    std::uint16_t m_redoList[MAX_CYCLES];
    std::uint16_t m_redoCount;
    FSSoaTgInfoC m_targets[TARGET_ENTRIES];
    std::uint16_t m_currentTarget;
    FixStringT m_stationId;
    SoaLimitsT m_limits;
    FSSoaMeasC m_pointings[POSITIONS];
    std::uint16_t m_currentCycle;
    std::uint16_t m_face;
    std::uint16_t m_currentPointing;
    std::uint16_t m_cycleCount;
    std::uint16_t m_targetCount;
    std::uint16_t m_closureMode;
    FSSoaResultForCycleC m_cycleResults[TARGET_ENTRIES];
    SoaSimpleMeasC m_readings[2];
    SoaAvgOutOfTolInfoC m_outOfTol[MAX_CYCLES][MAX_TARGETS];
    std::uint16_t m_cyclePending[MAX_CYCLES];
};

struct SoaWorkDataC::StateT
{
    explicit StateT(const SoaWorkDataC& from) : data(from) {}
    SoaWorkDataC data;
};

