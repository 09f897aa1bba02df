#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "devices/TMCMgr/TMCMgrIC.h"
#include "devices/TMCMgr/TmcRecords.h"
#include "devices/TMCMgr/TmcReplySlotC.h"
#include "devices/remote/FieldListC.h"
#include "devices/sensors/SMMCtrlC.h"
#include "platform/CriticalSectionC.h"
#include "platform/SyncEventC.h"
#include "torvane/TorvaneRecords.h"

// The measurement manager: the request queue the EDM thread works off, the
// two reply slots callers wait on, the sensor state codes, the horizontal
// angle offset and the angle computation run for every angle line of the
// main board.
//
// Three locks, never two held at once: the queue lock (queue and counter),
// the slot lock (the slots' records, states and pending marks) and the state
// lock (sensor codes, the live calculation records, the offset).
class TMCMgrC : public TMCMgrIC
{
public:
    static constexpr int SLOT_MEASUREMENT = 0;
    static constexpr int SLOT_TEXT = 1;
    static constexpr int SLOT_COUNT = 2;
    static constexpr uint32_t WAIT_MS = 15000;
    static constexpr int32_t TIMEOUT_WAITING_MS = 9000;
    static constexpr int32_t TIMEOUT_QUEUED_MS = 15000;
    // Requests are kept in a ring allocated once; when it is full the oldest
    // goes (its waiter ends at its time-out).
    static constexpr size_t QUEUE_CAPACITY = 32;
    static constexpr int REFRESH_LINES = 150;
    static constexpr uint64_t BEEP_INTERVAL_MS = 300;
    static constexpr uint32_t SET_HZ_DELAY_MS = 1000;
    static constexpr double MOVING_RAD = 0.002;
    static constexpr size_t RAW_DATA_SIZE = 64;
    static constexpr int EDM_DEVICE = 2;
    // The boards whose silence the controllers report.
    static constexpr int BOARD_MAIN = 0;
    static constexpr int BOARD_EDM = 1;
    static constexpr unsigned short EDM_RANGE_ERROR = 405;

    // Created on first call and installed as the measurement-manager provider.
    static TMCMgrC* getInstance();
    static TMCMgrC* existingInstance();
    static void destroyInstance();

    bool init() override;
    void destroy() override;

    // Distance requests and waits, on a reply slot.
    short measDist(TMC_MEASURE_PRG program, bool wait) override;
    short measDist(int kind, bool wait, int slot);
    short waitOnDist(long ms) override;
    short waitOnDist(long ms, int slot);
    short queueEdmText(const char* text, int replySlot) override;
    void requestEdmVersion() override;

    // The EDM thread's side.
    bool takeRequest(TmcRequestT& request);
    bool hasPendingRequest();
    // Set (auto-reset) whenever a request is queued: wakes the idle EDM thread.
    plat::SyncEventC& requestEvent() { return m_requestEvent; }
    void deliverReply(const TmcSlotRecordT& record);
    bool pendingSlot(int& index);
    bool takeSlotResult(TmcSlotRecordT& record, int slot);

    short measAngle() override;
    short measIncl(double& first, double& second) override;
    short offsetDist(bool store, double a, double b, double c) override;
    // which 0: sensor state; 1 (the pools' distance flag): reported state.
    void getSensorState(short& code, bool reported) override;
    short setHzAngle(double angle) override;
    double getHzOffset();
    short getAngles(TmcAngleRecordT& record);
    void getRawData(unsigned char (&out)[RAW_DATA_SIZE]);
    double getHz();
    void clearAngleClassTerm();
    void setBoardTemperature(int value);
    void setElectricBubbleMode(bool on) override;

    // A board that gives no line however long its controller waits: every
    // result needs both boards (the EDM measures, the main board's next
    // angle line completes it), so while either is silent waits for results
    // (and those already waiting) end at once with 20 (the time-out) instead
    // of holding their caller 15 s. Requests are still queued: a board that
    // answers again is heard.
    void setBoardSilent(int board, bool silent);
    bool isBoardSilent() const;

    // The angle computation of one main-board stream line (reader thread).
    short parseAngleLine(const char* line);

    // State for tests and diagnostics.
    double rangeLimit() const { return m_rangeLimit; }

private:
    TMCMgrC();
    ~TMCMgrC() override = default;
    TMCMgrC(const TMCMgrC&) = delete;
    TMCMgrC& operator=(const TMCMgrC&) = delete;

    void enqueue(const TmcRequestT& request);
    int32_t nextId();
    bool takeSlot(TmcSlotRecordT& record, int slot, int& state);
    void checkBubbleMode(double h, double v);
    void fillCalcInput(TmcCalcInputT& in);
    void publishResults(const TmcCalcOutputT& out, bool newDistance, bool distanceValid);
    void checkSectorBeep(double hz);
    void updateSensorState(short library, bool completed, bool rangeError);

    // Queue lock.
    plat::CriticalSectionC m_queueLock;
    TmcRequestT m_queue[QUEUE_CAPACITY];
    size_t m_queueHead = 0;
    size_t m_queueCount = 0;
    int32_t m_counter = 1;
    plat::SyncEventC m_requestEvent{false, false};

    // Slot lock.
    plat::CriticalSectionC m_slotLock;
    TmcReplySlotC m_slots[SLOT_COUNT];

    // State lock.
    plat::CriticalSectionC m_stateLock;
    TmcCalcInputT m_input{};
    TmcCalcOutputT m_output{};
    double m_hzOffset = 0.0;
    short m_sensorState = 0;
    short m_tiltState = 0;
    short m_reportedState = 0;
    short m_distanceRc = 0;

    // Set at init.
    double m_rangeLimit = 0.0;
    double m_classAmplitude = 0.0;
    int m_classFactor = 0;
    std::atomic<bool> m_classTerm{true};

    std::atomic<bool> m_streamStarted{false};
    std::atomic<bool> m_mode2Active{false};
    std::atomic<bool> m_bubbleForced{false};
    std::atomic<int> m_lineTemperature{24};
    std::atomic<bool> m_boardSilent[2] = {false, false};
    // Set (manual reset) while a board is silent: ends the waits for results.
    plat::SyncEventC m_boardSilentEvent{true, false};

    // Reader thread only.
    TmcCalcInputT m_work{};
    char m_prefix[SMMCtrlC::PREFIX_SIZE] = {};
    char m_lineFields[SMMCtrlC::PREFIX_SIZE] = {};
    FieldListC m_fields;
    double m_previousH = 0.0;
    double m_previousV = 0.0;
    int m_refreshCounter = 0;
    int m_tiltCounter = 0;
    bool m_beepClockStarted = false;
    uint64_t m_lastBeepCheck = 0;
};
