/*
 * Gives the process one time line, whatever clock is current. Process time is the current clock's
 * reading plus an offset, both guarded by one mutex; install recomputes the offset at each change,
 * then wakes the timed waiters. UTC is read straight from the clock without the offset, so it may
 * jump at a change.
 */
#include "platform/ClockC.h"

#include "platform/Wait.h"

#include <chrono>
#include <mutex>
#include <thread>

namespace plat
{

namespace
{

struct CurrentClockT
{
    std::mutex mutex;
    RealClockC real;
    ClockIC* clock = &real;
    uint64_t offset = 0; // process time = clock->nowMs() + offset (mod 2^64)
};

// Never destroyed: timer and worker threads may read the time while the
// process's statics go.
CurrentClockT& current()
{
    static CurrentClockT* s_current = new CurrentClockT;
    return *s_current;
}

} // namespace

uint64_t RealClockC::nowMs() const
{
    using namespace std::chrono;
    return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

int64_t RealClockC::utcMs() const
{
    using namespace std::chrono;
    return static_cast<int64_t>(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

void ClockC::install(ClockIC* clock)
{
    CurrentClockT& c = current();
    {
        std::lock_guard<std::mutex> lock(c.mutex);
        ClockIC* next = clock != nullptr ? clock : &c.real;
        if (next != c.clock) {
            // The old clock must be read before the switch. With the old clock at 5000, offset 0
            // and the new clock at 100, the offset becomes 4900 and process time goes on at 5000.
            // A new clock that is ahead makes the difference wrap, and the later addition wraps it
            // back.
            const uint64_t processNow = c.clock->nowMs() + c.offset;
            c.offset = processNow - next->nowMs();
            c.clock = next;
        }
    }
    // Waits in progress measured on the old clock must re-read the new one.
    detail::wakeTimedWaiters();
}

bool ClockC::isInstalled(const ClockIC* clock)
{
    CurrentClockT& c = current();
    std::lock_guard<std::mutex> lock(c.mutex);
    return c.clock == clock;
}

bool ClockC::isManual()
{
    CurrentClockT& c = current();
    std::lock_guard<std::mutex> lock(c.mutex);
    return c.clock->isManual();
}

uint64_t ClockC::monotonicMs()
{
    CurrentClockT& c = current();
    std::lock_guard<std::mutex> lock(c.mutex);
    return c.clock->nowMs() + c.offset;
}

uint32_t ClockC::tickCount()
{
    return static_cast<uint32_t>(monotonicMs());
}

int64_t ClockC::utcMs()
{
    CurrentClockT& c = current();
    std::lock_guard<std::mutex> lock(c.mutex);
    return c.clock->utcMs();
}

void sleepMs(uint32_t ms)
{
    if (ms == 0) {
        std::this_thread::yield();
        return;
    }
    // The deadline is a 64-bit sum, so it does not wrap with the 32-bit tick.
    detail::sleepUntil(ms == INFINITE ? detail::NO_DEADLINE : ClockC::monotonicMs() + ms);
}

} // namespace plat
