#pragma once
#include <cstdint>
#include <memory>

// Waiting on events and message queues with the platform's result codes.
//
// Semantics are those the instrument code was written against:
// - a time-out of 0 only tests, INFINITE waits forever; time-outs run on the
//   current clock (ClockC), so a manual clock decides when they expire;
// - wait-any answers WAIT_OBJECT_0 + the lowest index that is signalled and
//   consumes only that object (an auto-reset event is reset, the others stay);
// - wait-all is satisfied only when every object is signalled at the same
//   moment, and then resets the auto-reset ones together;
// - at most MAXIMUM_WAIT_OBJECTS handles; more, none, an empty handle, or the
//   same handle twice in a wait-all answer WAIT_FAILED.
// A message queue is signalled while it holds messages; waiting does not take
// the message.
namespace plat
{

inline constexpr uint32_t WAIT_OBJECT_0 = 0;
inline constexpr uint32_t WAIT_TIMEOUT = 258;
inline constexpr uint32_t WAIT_FAILED = 0xFFFFFFFFu;
inline constexpr uint32_t INFINITE = 0xFFFFFFFFu;
inline constexpr uint32_t MAXIMUM_WAIT_OBJECTS = 64;

namespace detail
{
struct WaitObjectT;
struct WaitAccessT;
} // namespace detail

// A handle on something waitable. Copies refer to the same object; the object
// lives while any handle (or a running wait) refers to it. A default handle is
// empty. Events and message queues are handles, so they can be put together in
// one array: WaitHandleC handles[] = {stopEvent, queue};
class WaitHandleC
{
public:
    WaitHandleC() = default;

    bool isValid() const { return m_object != nullptr; }
    // Drops this handle (the object goes when its last handle goes).
    void close() { m_object.reset(); }
    // Same object?
    bool operator==(const WaitHandleC& other) const { return m_object == other.m_object; }

protected:
    explicit WaitHandleC(std::shared_ptr<detail::WaitObjectT> object) : m_object(std::move(object)) {}

    std::shared_ptr<detail::WaitObjectT> m_object;

    friend struct detail::WaitAccessT;
};

uint32_t waitForSingle(const WaitHandleC& handle, uint32_t timeoutMs);

// While one is open on a thread, the waits that this thread's sets and pulses
// satisfy are decided at once (the objects' states and the waits' results are
// as without it) but their threads are woken only when the outermost scope
// ends. A caller that sets an event while holding a lock of its own opens one
// before taking the lock: the woken thread then finds the lock free instead of
// blocking on it at once and waking the setter again.
class DeferredWakesC
{
public:
    DeferredWakesC();
    ~DeferredWakesC();
    DeferredWakesC(const DeferredWakesC&) = delete;
    DeferredWakesC& operator=(const DeferredWakesC&) = delete;
};
uint32_t waitForMultiple(const WaitHandleC* handles, uint32_t count, bool waitAll, uint32_t timeoutMs);

namespace detail
{
// The core the event, queue, timer and thread classes are built on. Every
// waitable object is an event at heart: a message queue is a manual-reset
// event that is set exactly while the queue holds messages.
inline constexpr uint64_t NO_DEADLINE = UINT64_MAX;

struct WaitAccessT
{
    static const std::shared_ptr<WaitObjectT>& object(const WaitHandleC& h) { return h.m_object; }
    static WaitHandleC make(std::shared_ptr<WaitObjectT> object) { return WaitHandleC(std::move(object)); }
};

std::shared_ptr<WaitObjectT> createEventObject(bool manualReset, bool initialState);
void setEventObject(WaitObjectT& object);
void resetEventObject(WaitObjectT& object);
void pulseEventObject(WaitObjectT& object);
bool isEventObjectSet(const WaitObjectT& object);

// As waitForMultiple, until an absolute process time (ClockC::monotonicMs) or
// NO_DEADLINE.
uint32_t waitUntil(const WaitHandleC* handles, uint32_t count, bool waitAll, uint64_t deadlineMs);
// Blocks until the given process time on the current clock.
void sleepUntil(uint64_t deadlineMs);
// Makes every timed wait look at the clock again (the clock moved or changed).
void wakeTimedWaiters();
// For tests that must know a thread is blocked before they move the clock:
// waits now blocked on the handle's object, and blocked timed waits and sleeps.
// A wait whose deadline has passed is no longer blocked, even before its
// thread has run again: a test that moved the clock past it waits for the
// thread to block anew instead of moving on.
uint32_t blockedWaitCount(const WaitHandleC& handle);
uint32_t timedWaitCount();
} // namespace detail

} // namespace plat
