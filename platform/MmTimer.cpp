/*
 * Runs timer callbacks one at a time on a single thread that is started on demand. The public
 * functions check their arguments and pass on to one shared service, whose mutex guards the timer
 * map, the ids and the running timer. The thread picks the earliest timer, calls it with the mutex
 * released, then reschedules or erases it, and otherwise sleeps until the next due time or a wake.
 * Killers and the manual clock wait on m_progress for callbacks to finish.
 */
#include "platform/MmTimer.h"

#include "platform/ClockC.h"
#include "platform/ThreadC.h"
#include "platform/Wait.h"

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>

namespace plat
{

namespace
{

struct TimerT
{
    uint32_t id = 0;
    uint64_t due = 0;
    uint64_t order = 0; // creation order, breaks ties of equal due times
    uint32_t period = 0;
    bool periodic = false;
    TimerCallbackT callback = nullptr;
    uintptr_t user = 0;
};

class TimerServiceT
{
public:
    uint32_t add(uint32_t delayMs, TimerCallbackT callback, uintptr_t user, bool periodic);
    uint32_t kill(uint32_t id);
    uint64_t nextDue();
    void runDue(uint64_t upToMs);
    void shutdown();

private:
    bool startThread();
    void run();
    // Mutex held.
    std::shared_ptr<TimerT> earliest() const;
    bool anyDueBy(uint64_t ms) const;

    std::mutex m_mutex;
    std::condition_variable m_progress; // a callback finished, or the thread went idle
    std::map<uint32_t, std::shared_ptr<TimerT>> m_timers;
    // Set while a callback runs outside the mutex; kill and runDue wait on it.
    std::shared_ptr<TimerT> m_running;
    WaitHandleC m_wake = detail::WaitAccessT::make(detail::createEventObject(false, false));
    // Its callbacks are any caller's code.
    ThreadC m_thread{ThreadC::APPLICATION_STACK_BYTES};
    bool m_started = false;
    bool m_stopping = false;
    uint32_t m_nextId = 1;
    uint64_t m_nextOrder = 0;
};

// Never destroyed: timers may be killed from destructors of other statics.
// The thread itself is ended at exit (see ExitStopT).
TimerServiceT& service()
{
    static TimerServiceT* s_service = new TimerServiceT;
    return *s_service;
}

// Its destruction at exit stops and joins the timer thread; startThread makes one only once the
// thread runs.
struct ExitStopT
{
    ~ExitStopT() { service().shutdown(); }
};

void wake(const WaitHandleC& event)
{
    detail::setEventObject(*detail::WaitAccessT::object(event));
}

std::shared_ptr<TimerT> TimerServiceT::earliest() const
{
    std::shared_ptr<TimerT> best;
    for (const auto& [id, t] : m_timers)
        if (!best || t->due < best->due || (t->due == best->due && t->order < best->order))
            best = t;
    return best;
}

bool TimerServiceT::anyDueBy(uint64_t ms) const
{
    for (const auto& [id, t] : m_timers)
        if (t->due <= ms)
            return true;
    return false;
}

bool TimerServiceT::startThread()
{
    if (m_started)
        return true;
    if (!m_thread.start([this](ThreadC&) { run(); }))
        return false;
    m_started = true;
    static ExitStopT s_exitStop;
    return true;
}

uint32_t TimerServiceT::add(uint32_t delayMs, TimerCallbackT callback, uintptr_t user, bool periodic)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_stopping || !startThread())
        return 0;
    uint32_t id = 0;
    // 0 tells callers of a refusal, so it is never given out; after the counter wraps, ids still
    // held by live timers are skipped.
    while (id == 0 || m_timers.count(id) != 0) {
        id = m_nextId++;
        if (m_nextId == 0)
            m_nextId = 1;
    }
    auto t = std::make_shared<TimerT>();
    t->id = id;
    t->due = ClockC::monotonicMs() + delayMs;
    t->order = m_nextOrder++;
    t->period = delayMs;
    t->periodic = periodic;
    t->callback = callback;
    t->user = user;
    m_timers[id] = t;
    // The thread may be asleep until a later due time, so it has to look at the map again.
    wake(m_wake);
    return id;
}

uint32_t TimerServiceT::kill(uint32_t id)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    auto it = m_timers.find(id);
    if (it == m_timers.end())
        return MMSYSERR_INVALPARAM;
    std::shared_ptr<TimerT> t = it->second;
    // Erased before the wait, so run() finds no entry after the callback and does not reschedule
    // it.
    m_timers.erase(it);
    // Its callback may be running right now: wait for it, unless this is the
    // timer thread itself (a callback killing a timer), which would deadlock.
    if (ThreadC::currentId() != m_thread.id())
        m_progress.wait(lock, [&] { return m_running != t; });
    return TIMERR_NOERROR;
}

uint64_t TimerServiceT::nextDue()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::shared_ptr<TimerT> t = earliest();
    return t ? t->due : detail::NO_DEADLINE;
}

void TimerServiceT::runDue(uint64_t upToMs)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // On the timer thread the wait below would wait for the caller's own callback to end.
    if (!m_started || ThreadC::currentId() == m_thread.id())
        return;
    wake(m_wake);
    // A periodic timer whose new due time is still at or before upToMs counts as due again, so the
    // wait lasts until it has moved past upToMs.
    m_progress.wait(lock, [&] { return m_stopping || (!m_running && !anyDueBy(upToMs)); });
}

void TimerServiceT::shutdown()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
        wake(m_wake);
    }
    m_progress.notify_all();
    // From the thread itself (a callback ending the process) it ends on its own.
    m_thread.join();
}

void TimerServiceT::run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_stopping) {
        const uint64_t now = ClockC::monotonicMs();
        std::shared_ptr<TimerT> t = earliest();
        if (t && t->due <= now) {
            m_running = t;
            // Released so that the callback can itself set or kill timers, which takes this mutex.
            lock.unlock();
            t->callback(t->id, 0, t->user, 0, 0);
            lock.lock();
            m_running.reset();
            auto it = m_timers.find(t->id);
            // The callback may have killed its own timer, and the id may by then belong to a new
            // one, so the object has to match as well.
            if (it != m_timers.end() && it->second == t) {
                if (t->periodic) {
                    // Counted from the old due time, not from now, so lateness does not add up.
                    // With period 10, a timer due at 100 whose callback ends at 137 moves to 110,
                    // then skips 20 more to 130: it fires once without delay and is next due at
                    // 140, still in step.
                    t->due += t->period;
                    const uint64_t late = ClockC::monotonicMs();
                    if (late >= t->due + t->period && !ClockC::isManual())
                        t->due += (late - t->due) / t->period * t->period;
                } else {
                    m_timers.erase(it); // a one-shot's id is free once it has fired
                }
            }
            m_progress.notify_all();
            continue;
        }
        m_progress.notify_all();
        const uint64_t deadline = t ? t->due : detail::NO_DEADLINE;
        const WaitHandleC wakeEvent = m_wake;
        lock.unlock();
        // A wake set after the unlock still ends this wait, because the event stays set until a
        // wait takes it.
        detail::waitUntil(&wakeEvent, 1, false, deadline);
        lock.lock();
    }
    m_progress.notify_all();
}

} // namespace

uint32_t timeSetEvent(uint32_t delayMs, uint32_t resolutionMs, TimerCallbackT callback, uintptr_t user,
                      uint32_t flags)
{
    (void)resolutionMs;
    if (delayMs < TIMER_PERIOD_MIN || delayMs > TIMER_PERIOD_MAX || callback == nullptr)
        return 0;
    if ((flags & ~(TIME_PERIODIC | TIME_KILL_SYNCHRONOUS)) != 0)
        return 0;
    return service().add(delayMs, callback, user, (flags & TIME_PERIODIC) != 0);
}

uint32_t timeKillEvent(uint32_t timerId)
{
    if (timerId == 0)
        return MMSYSERR_INVALPARAM;
    return service().kill(timerId);
}

uint32_t timeGetDevCaps(TimeCapsT* caps, uint32_t size)
{
    if (caps == nullptr || size < sizeof(TimeCapsT))
        return TIMERR_NOCANDO;
    caps->periodMin = TIMER_PERIOD_MIN;
    caps->periodMax = TIMER_PERIOD_MAX;
    return TIMERR_NOERROR;
}

namespace detail
{

uint64_t timerNextDue()
{
    return service().nextDue();
}

void timerRunDue(uint64_t upToMs)
{
    service().runDue(upToMs);
}

} // namespace detail

} // namespace plat
