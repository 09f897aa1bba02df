#pragma once
#include <cstdint>

// Time of the host layer. Everything timed in the platform (waits with a
// time-out, sleeps, message-queue time-outs, multimedia timers, local time)
// reads the process-wide current clock, so a test can install a manual clock
// and drive every time-out itself instead of sleeping through it.
namespace plat
{

// A source of time. nowMs is monotonic in the clock's own origin; utcMs is
// wall time in milliseconds since 1970-01-01 00:00 UTC.
class ClockIC
{
public:
    virtual ~ClockIC() = default;
    virtual uint64_t nowMs() const = 0;
    virtual int64_t utcMs() const = 0;
    // True for a clock that moves only when told to; waits then block without
    // a host time-out and are woken when the clock moves.
    virtual bool isManual() const = 0;
};

// The host's clocks: a monotonic clock for nowMs, the system clock for utcMs.
class RealClockC : public ClockIC
{
public:
    uint64_t nowMs() const override;
    int64_t utcMs() const override;
    bool isManual() const override { return false; }
};

// The process-wide current clock. Process time (monotonicMs) stays
// continuous when a clock is installed or removed: it goes on from where the
// previous clock left it, so deadlines taken before the change stay valid.
class ClockC
{
public:
    // Installs a clock (nullptr: the real clock again). The caller keeps the
    // clock alive while it is installed. Every timed wait re-reads the clock.
    static void install(ClockIC* clock);
    static bool isInstalled(const ClockIC* clock);
    static bool isManual();

    // Process time in ms; never goes back.
    static uint64_t monotonicMs();
    // The 32-bit millisecond tick, the low bits of process time; wraps after
    // about 49.7 days like the platform's tick count.
    static uint32_t tickCount();
    static int64_t utcMs();
};

// Milliseconds from an earlier tick to a later one, right across a wrap.
inline uint32_t tickElapsed(uint32_t earlier, uint32_t later)
{
    return later - earlier;
}

// True once the tick "now" has reached "deadline" (deadline = start + delay,
// computed in 32 bits); valid for delays below 2^31 ms, across the wrap.
inline bool tickReached(uint32_t now, uint32_t deadline)
{
    return static_cast<int32_t>(now - deadline) >= 0;
}

inline uint32_t getTickCount()
{
    return ClockC::tickCount();
}

// Sleeps on the current clock; 0 only yields.
void sleepMs(uint32_t ms);

} // namespace plat
