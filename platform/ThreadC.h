#pragma once
#include "platform/SyncEventC.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace plat
{

// A thread with cooperative stop. The body receives its ThreadC: it polls
// stopRequested() and puts stopEvent() into its waits, so that requestStop
// also ends a blocked wait. Nothing ends a thread from outside.
//
// The priority is recorded for the code that asks for it; the host's
// scheduling is not changed.
//
// Each thread's stack size is named where its ThreadC is made, never taken
// from the process's default, so that no thread's size hangs on another's.
class ThreadC
{
public:
    using BodyT = std::function<void(ThreadC&)>;

    static constexpr int PRIORITY_NORMAL = 3;
    // A thread that reads a line protocol, relays, polls or animates and
    // otherwise waits: such stacks reach 8-20 KB. A fresh stack of the usual
    // 8 MB takes a page table of its own at its first touch.
    static constexpr std::size_t SERVICE_STACK_BYTES = std::size_t(512) << 10;
    // A thread that runs the application's dialogs and programs, or callbacks
    // of any caller: the host's usual stack limit.
    static constexpr std::size_t APPLICATION_STACK_BYTES = std::size_t(8) << 20;

    explicit ThreadC(std::size_t stackBytes) : m_stackBytes(stackBytes) {}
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
    void joinHandle();

    std::size_t m_stackBytes;
    // The host thread (a pthread_t) while it is joinable.
    unsigned long m_handle = 0;
    bool m_joinable = false;
    SyncEventC m_stopEvent{true, false};
    SyncEventC m_finished{true, true};
    std::atomic<bool> m_stopFlag{false};
    std::atomic<int> m_priority{PRIORITY_NORMAL};
    std::atomic<uint32_t> m_id{0};
};

} // namespace plat
