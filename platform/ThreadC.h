#pragma once
#include "platform/SyncEventC.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>

namespace plat
{

// A thread with cooperative stop. The body receives its ThreadC: it polls
// stopRequested() and puts stopEvent() into its waits, so that requestStop
// also ends a blocked wait. Nothing ends a thread from outside.
//
// The priority is recorded for the code that asks for it; the host's
// scheduling is not changed.
class ThreadC
{
public:
    using BodyT = std::function<void(ThreadC&)>;

    static constexpr int PRIORITY_NORMAL = 3;

    ThreadC() = default;
    // Requests stop and waits for the body to end (from the thread itself it
    // lets the thread run on instead).
    ~ThreadC();
    ThreadC(const ThreadC&) = delete;
    ThreadC& operator=(const ThreadC&) = delete;

    // False when a thread is still running or cannot be created. A thread
    // that ended may be started again.
    bool start(BodyT body, int priority = PRIORITY_NORMAL);

    void requestStop();
    bool stopRequested() const { return m_stopFlag.load(); }
    // Manual-reset, set by requestStop; cleared by start.
    const SyncEventC& stopEvent() const { return m_stopEvent; }

    // Waits on the current clock for the body to end; true when it has ended
    // (or no thread was started). False on time-out and from the thread itself.
    bool join(uint32_t timeoutMs = INFINITE);
    // Started and the body has not returned yet.
    bool isRunning() const;

    void setPriority(int priority) { m_priority.store(priority); }
    int priority() const { return m_priority.load(); }
    // The calling thread's recorded priority: its ThreadC's when it runs
    // one, else one kept for that thread (PRIORITY_NORMAL until set).
    static int currentPriority();
    static void setCurrentPriority(int priority);

    // The id of the thread while it exists (0 before the first start).
    uint32_t id() const { return m_id.load(); }
    // The id of the calling thread: unique in the process, never 0.
    static uint32_t currentId();

private:
    bool isCurrent() const;

    std::thread m_thread;
    SyncEventC m_stopEvent{true, false};
    SyncEventC m_finished{true, true};
    std::atomic<bool> m_stopFlag{false};
    std::atomic<int> m_priority{PRIORITY_NORMAL};
    std::atomic<uint32_t> m_id{0};
};

} // namespace plat
