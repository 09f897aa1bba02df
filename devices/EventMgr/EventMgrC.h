#pragma once
#include <atomic>
#include <cstdint>
#include <deque>
#include <list>
#include "devices/EventMgr/TypedEventQueueC.h"
#include "devices/interface/DunvTypes.h"
#include "platform/CriticalSectionC.h"
#include "platform/SyncEventC.h"

class TSEventC;

// The hand-over between the device threads and the application thread. Any
// thread sends events, which are queued as heap clones in seven typed
// queues; the application thread waits on them and takes them out with the
// getters, which give out numbers and texts only. It also runs the ten event
// timers and the capture list of the remote key monitor.
class EventMgrC
{
public:
    static constexpr int QUEUE_COUNT = 7;
    static constexpr int TIMER_SLOTS = 10;

    static EventMgrC* getInstance();
    static void destroyInstance();

    int init();
    // Deletes every queued event. Running timers are left alone.
    int cleanup();

    short WaitOnEvent(long timeoutMs, bool all, short& key, short& touch, short& line, short& emptyLine,
                      short& pool, short& message, short& measurement, short& timer);
    short SendEvent(const TSEventC& event);
    void addEvent(TypeT kind, double a, double b, double c);

    short GetKey(long timeoutMs, unsigned short& key);
    short GetTouch(long timeoutMs, unsigned short& x, unsigned short& y);
    short GetMirtMsg(EVENT_TYPE& code);
    // wired, when given: the line came on the cable or USB channel; link,
    // when given: the link number of its channel (0: none).
    short receiveRS232Message(char* buffer, unsigned short size, bool* wired = nullptr, uint32_t* link = nullptr);
    // While the application serves one link's exchange of several lines,
    // the lines of every other link wait aside (queued ones included) and
    // come back in their order when it is released. Any thread.
    void holdLines(uint32_t link);
    void releaseLines();
    uint32_t heldLink();
    short getPoolMessage(SPL_POOL_SELECT& pool, unsigned short& entry);

    short SetEventTimer(long periodMs, bool periodic, char& slot);
    short GetEventTimer(char& slot);
    short ResetEventTimer(char slot);
    static void timerCallback(uint32_t timerId, uint32_t msg, uintptr_t user, uintptr_t, uintptr_t);

    // Remote key monitor; may run on the remote command server's thread.
    int setKeyCapture(bool on);
    int takeCapturedKey(unsigned short& key);
    void clearCapturedKeys();

    // The serial transfers the application holds open (a count: each enter
    // has its leave). While one is, a lone "c" line from the computer is the
    // transfer's cancel and reaches the application as a line; otherwise the
    // remote handler answers it itself. Any thread.
    void enterSerialTransfer();
    void leaveSerialTransfer();
    bool isSerialTransferOpen() const { return m_serialTransfers.load() > 0; }

    // For tests and diagnostics.
    int activeTimerCount() const { return m_activeTimers; }
    // Whether any queue holds an event; any thread.
    bool hasQueuedEvents();
    // Whether a thread is blocked waiting on the queues, i.e. has taken every
    // event it asked for; any thread (a test moves a manual clock only then).
    bool hasBlockedWaiter() const;
    // Whether a thread waiting in WaitOnEvent has an event queued (or the
    // measurement signalled) that its wait asked for; any thread. Events of
    // queues it did not ask for wait for a later call and do not count.
    bool hasEventForWaiter();
    uint32_t timerResolution() const { return m_resolution; }

private:
    EventMgrC();
    ~EventMgrC();
    EventMgrC(const EventMgrC&) = delete;
    EventMgrC& operator=(const EventMgrC&) = delete;

    void wakeKeyboard();
    void storeMeasuredValues(double hz, double v, double slope);

    TypedEventQueueC m_queues[QUEUE_COUNT];

    plat::CriticalSectionC m_timerLock;
    plat::CriticalSectionC m_measLock;
    bool m_measFlag = false;
    plat::SyncEventC m_measSignal;

    // Timer slots belong to the application thread; the callback reads none.
    int m_activeTimers = 0;
    uint32_t m_slots[TIMER_SLOTS] = {};
    bool m_oneShot[TIMER_SLOTS] = {};
    uint32_t m_resolution = 0;

    // The queues (bit per queue, the measurement above them) the current
    // WaitOnEvent takes; 0 outside one.
    std::atomic<uint32_t> m_waiterAsks{0};

    plat::CriticalSectionC m_captureLock;
    bool m_capture = false;
    std::deque<unsigned short> m_captured;

    std::atomic<int> m_serialTransfers{0};

    plat::CriticalSectionC m_lineHoldLock;
    uint32_t m_lineHold = 0;
    std::list<TSEventC*> m_parkedLines;
};
