#include "platform/Wait.h"
#include "platform/WaitProbe.h"

#include "platform/ClockC.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace plat
{
namespace detail
{

struct WaiterT;

// All waitable state lives under one lock (the hub's). A signal change hands
// the object to the waiters that it satisfies right there, under that lock,
// which is what makes pulse, auto-reset hand-over and wait-all atomic.
struct WaitObjectT
{
    bool manualReset = true;
    bool signalled = false;
    std::vector<WaiterT*> waiters; // registration order
};

struct WaiterT
{
    // Shared with a setter that wakes it after letting go of its locks: the
    // wait may have ended (and its frame gone) by the time the wake comes.
    std::shared_ptr<std::condition_variable> cv = std::make_shared<std::condition_variable>();
    WaitObjectT* const* objects = nullptr;
    uint32_t count = 0;
    bool waitAll = false;
    bool pending = true;
    uint32_t result = WAIT_TIMEOUT;
    uint64_t deadline = NO_DEADLINE;
    std::thread::id thread = std::this_thread::get_id();
};

namespace
{

struct HubT
{
    std::mutex mutex;
    std::vector<WaiterT*> timed; // waiters with a deadline
};

// The waits a set satisfied, to be woken once the setter holds no lock.
using WakeListT = std::vector<std::shared_ptr<std::condition_variable>>;

// The wakes held back by the scopes open on this thread (DeferredWakesC).
struct DeferredT
{
    int depth = 0;
    WakeListT wakes;
};

DeferredT& deferred()
{
    thread_local DeferredT s_deferred;
    return s_deferred;
}

void wakeAll(WakeListT& wakes)
{
    for (const std::shared_ptr<std::condition_variable>& cv : wakes)
        cv->notify_one();
    wakes.clear();
}

// Never destroyed: threads may still wait while the process's statics go.
HubT& hub()
{
    static HubT* s_hub = new HubT;
    return *s_hub;
}

void consume(WaitObjectT& object)
{
    if (!object.manualReset)
        object.signalled = false;
}

// Hub lock held. Satisfies the waiter if its objects allow it now.
bool trySatisfy(WaiterT& w)
{
    if (w.count == 0)
        return false;
    if (w.waitAll) {
        for (uint32_t i = 0; i < w.count; ++i)
            if (!w.objects[i]->signalled)
                return false;
        for (uint32_t i = 0; i < w.count; ++i)
            consume(*w.objects[i]);
        w.result = WAIT_OBJECT_0;
        w.pending = false;
        return true;
    }
    for (uint32_t i = 0; i < w.count; ++i) {
        if (w.objects[i]->signalled) {
            consume(*w.objects[i]);
            w.result = WAIT_OBJECT_0 + i;
            w.pending = false;
            return true;
        }
    }
    return false;
}

// Hub lock held; the object has just become signalled. The satisfied waits
// are decided here, under the lock; their threads are woken by the caller
// after it lets go of it, so a woken thread does not run into the lock
// still held and block once more.
void handOver(WaitObjectT& object, WakeListT& wakes)
{
    for (WaiterT* w : object.waiters) {
        if (!object.signalled)
            break;
        if (w->pending && trySatisfy(*w))
            wakes.push_back(w->cv);
    }
}

// Sets the object (a pulse resets it after the hand-over) and wakes the
// satisfied waits once the hub lock is free, or at the end of this thread's
// deferral scope.
void signal(WaitObjectT& object, bool pulse)
{
    DeferredT& held = deferred();
    WakeListT local;
    WakeListT& wakes = held.depth > 0 ? held.wakes : local;
    {
        std::lock_guard<std::mutex> lock(hub().mutex);
        object.signalled = true;
        handOver(object, wakes);
        if (pulse)
            object.signalled = false;
    }
    if (held.depth == 0)
        wakeAll(local);
}

// Hub lock held. Still blocked: neither satisfied nor past its deadline (a
// waiter whose time has come is on its way out, not waiting).
bool isBlocked(const WaiterT& w, uint64_t now)
{
    return w.pending && (w.deadline == NO_DEADLINE || now < w.deadline);
}

void eraseOne(std::vector<WaiterT*>& list, WaiterT* w)
{
    auto it = std::find(list.begin(), list.end(), w);
    if (it != list.end())
        list.erase(it);
}

// Hub lock held on entry and exit. Blocks until the waiter is satisfied or
// the deadline has passed on the current clock.
void block(std::unique_lock<std::mutex>& lock, WaiterT& w, uint64_t deadlineMs)
{
    HubT& h = hub();
    w.deadline = deadlineMs;
    if (deadlineMs == NO_DEADLINE) {
        while (w.pending)
            w.cv->wait(lock);
        return;
    }
    h.timed.push_back(&w);
    while (w.pending) {
        const uint64_t now = ClockC::monotonicMs();
        if (now >= deadlineMs)
            break;
        if (ClockC::isManual())
            w.cv->wait(lock); // the clock's advance wakes us
        else
            w.cv->wait_for(lock, std::chrono::milliseconds(deadlineMs - now));
    }
    eraseOne(h.timed, &w);
}

} // namespace

std::shared_ptr<WaitObjectT> createEventObject(bool manualReset, bool initialState)
{
    auto object = std::make_shared<WaitObjectT>();
    object->manualReset = manualReset;
    object->signalled = initialState;
    return object;
}

void setEventObject(WaitObjectT& object)
{
    signal(object, false);
}

void resetEventObject(WaitObjectT& object)
{
    std::lock_guard<std::mutex> lock(hub().mutex);
    object.signalled = false;
}

void pulseEventObject(WaitObjectT& object)
{
    // Releases the waiters it can release now (one for auto-reset) and leaves
    // the object reset either way.
    signal(object, true);
}

bool isEventObjectSet(const WaitObjectT& object)
{
    std::lock_guard<std::mutex> lock(hub().mutex);
    return object.signalled;
}

uint32_t waitUntil(const WaitHandleC* handles, uint32_t count, bool waitAll, uint64_t deadlineMs)
{
    if (handles == nullptr || count == 0 || count > MAXIMUM_WAIT_OBJECTS)
        return WAIT_FAILED;

    // The handles keep the objects alive for the whole wait, even when the
    // caller's handles are closed meanwhile.
    std::shared_ptr<WaitObjectT> keep[MAXIMUM_WAIT_OBJECTS];
    WaitObjectT* objects[MAXIMUM_WAIT_OBJECTS];
    for (uint32_t i = 0; i < count; ++i) {
        keep[i] = WaitAccessT::object(handles[i]);
        if (!keep[i])
            return WAIT_FAILED;
        objects[i] = keep[i].get();
        if (waitAll)
            for (uint32_t j = 0; j < i; ++j)
                if (objects[j] == objects[i])
                    return WAIT_FAILED;
    }

    WaiterT w;
    w.objects = objects;
    w.count = count;
    w.waitAll = waitAll;

    std::unique_lock<std::mutex> lock(hub().mutex);
    if (trySatisfy(w))
        return w.result;
    if (deadlineMs != NO_DEADLINE && ClockC::monotonicMs() >= deadlineMs)
        return WAIT_TIMEOUT;

    for (uint32_t i = 0; i < count; ++i)
        objects[i]->waiters.push_back(&w);
    block(lock, w, deadlineMs);
    for (uint32_t i = 0; i < count; ++i)
        eraseOne(objects[i]->waiters, &w);
    return w.pending ? WAIT_TIMEOUT : w.result;
}

void sleepUntil(uint64_t deadlineMs)
{
    WaiterT w;
    std::unique_lock<std::mutex> lock(hub().mutex);
    block(lock, w, deadlineMs);
}

void wakeTimedWaiters()
{
    std::lock_guard<std::mutex> lock(hub().mutex);
    for (WaiterT* w : hub().timed)
        w->cv->notify_one();
}

uint32_t blockedWaitCount(const WaitHandleC& handle)
{
    const std::shared_ptr<WaitObjectT>& object = WaitAccessT::object(handle);
    if (!object)
        return 0;
    std::lock_guard<std::mutex> lock(hub().mutex);
    const uint64_t now = ClockC::monotonicMs();
    uint32_t n = 0;
    for (const WaiterT* w : object->waiters)
        n += isBlocked(*w, now) ? 1 : 0;
    return n;
}

uint32_t sleepCount(std::thread::id thread)
{
    std::lock_guard<std::mutex> lock(hub().mutex);
    const uint64_t now = ClockC::monotonicMs();
    uint32_t n = 0;
    for (const WaiterT* w : hub().timed)
        n += w->count == 0 && w->thread == thread && isBlocked(*w, now) ? 1 : 0;
    return n;
}

uint32_t timedWaitCount()
{
    std::lock_guard<std::mutex> lock(hub().mutex);
    const uint64_t now = ClockC::monotonicMs();
    uint32_t n = 0;
    for (const WaiterT* w : hub().timed)
        n += isBlocked(*w, now) ? 1 : 0;
    return n;
}

} // namespace detail

DeferredWakesC::DeferredWakesC()
{
    ++detail::deferred().depth;
}

DeferredWakesC::~DeferredWakesC()
{
    detail::DeferredT& held = detail::deferred();
    if (--held.depth > 0 || held.wakes.empty())
        return;
    detail::WakeListT wakes;
    wakes.swap(held.wakes);
    detail::wakeAll(wakes);
}

uint32_t waitForMultiple(const WaitHandleC* handles, uint32_t count, bool waitAll, uint32_t timeoutMs)
{
    const uint64_t deadline =
        timeoutMs == INFINITE ? detail::NO_DEADLINE : ClockC::monotonicMs() + timeoutMs;
    return detail::waitUntil(handles, count, waitAll, deadline);
}

uint32_t waitForSingle(const WaitHandleC& handle, uint32_t timeoutMs)
{
    return waitForMultiple(&handle, 1, false, timeoutMs);
}

} // namespace plat
