#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>

namespace plat
{
class ManualClockC;
}

// Moves a manual clock in steps while the code under test waits on it, so
// its time-outs come due without the test sleeping through them. A step is
// taken while `waiting` holds (by default: some thread is blocked in a timed
// wait) and `until` does not (by default: never). Each step returns only
// after the timer callbacks it made due have run. A `waiting` that names the
// thread that matters (the application thread blocked on the event manager)
// holds the next step back until that thread has taken what the step
// brought, so the clock never runs past a tick however loaded the machine.
class ClockPumpC
{
public:
    using ConditionT = std::function<bool()>;

    ClockPumpC(plat::ManualClockC& clock, std::uint64_t stepMs, ConditionT until = {}, ConditionT waiting = {});
    ~ClockPumpC();
    ClockPumpC(const ClockPumpC&) = delete;
    ClockPumpC& operator=(const ClockPumpC&) = delete;

    // Milliseconds moved so far; counted before each step, so a thread the
    // step wakes reads it with the step.
    std::uint64_t advanced() const { return m_advanced.load(); }
    // How many pumps exist now, in any test of the process: while one does,
    // a thread waiting on the clock is not stuck.
    static int running() { return s_running.load(); }

private:
    void pump();

    plat::ManualClockC& m_clock;
    const std::uint64_t m_step;
    const ConditionT m_until;
    const ConditionT m_waiting;
    std::atomic<bool> m_stop{false};
    std::atomic<std::uint64_t> m_advanced{0};
    std::thread m_thread;
    static std::atomic<int> s_running;
};
