#pragma once
#include "platform/ClockC.h"

#include <atomic>
#include <mutex>

namespace plat
{

// A clock that moves only when advance is called, for tests: install it with
// ClockC::install(&clock) and every time-out of the platform waits for the
// test to move time past it. The destructor removes the clock if it is still
// installed.
class ManualClockC : public ClockIC
{
public:
    // 2024-06-01 08:00:00 UTC.
    static constexpr int64_t DEFAULT_UTC_START_MS = 1717228800000;

    explicit ManualClockC(int64_t utcStartMs = DEFAULT_UTC_START_MS);
    ~ManualClockC() override;
    ManualClockC(const ManualClockC&) = delete;
    ManualClockC& operator=(const ManualClockC&) = delete;

    // Moves time forward. While installed, it steps from one timer due time
    // to the next, so each multimedia-timer callback runs at its own due time
    // and in due order, and returns only after every callback that became due
    // has completed; timed waits whose deadline passed are woken. Not to be
    // called from a timer callback (it waits for the timer thread).
    void advance(uint64_t ms);

    uint64_t nowMs() const override;
    int64_t utcMs() const override;
    bool isManual() const override { return true; }

private:
    std::atomic<uint64_t> m_nowMs{0};
    const int64_t m_utcStartMs;
    std::mutex m_advanceMutex;
};

} // namespace plat
