/*
 * A background thread advances the borrowed clock until the destructor stops it. Each pass asks
 * the waiting condition first, then the until condition, and either steps the clock or sleeps
 * briefly. Both conditions run on the pump's thread, so what they read must be safe to share.
 */
#include "support/ClockPumpC.h"

#include <chrono>

#include "platform/ManualClockC.h"
#include "platform/Wait.h"

std::atomic<int> ClockPumpC::s_running{0};

ClockPumpC::ClockPumpC(plat::ManualClockC& clock, std::uint64_t stepMs, ConditionT until, ConditionT waiting)
    : m_clock(clock), m_step(stepMs), m_until(std::move(until)), m_waiting(std::move(waiting))
{
    ++s_running;
    m_thread = std::thread([this] { pump(); });
}

ClockPumpC::~ClockPumpC()
{
    m_stop = true;
    m_thread.join();
    // Only after the join, so a pump is counted until its last step is over.
    --s_running;
}

void ClockPumpC::pump()
{
    while (!m_stop.load())
    {
        const bool waiting = m_waiting ? m_waiting() : plat::detail::timedWaitCount() > 0;
        if (waiting && !(m_until && m_until()))
        {
            m_advanced += m_step;
            m_clock.advance(m_step);
        }
        else
        {
            // Polled: nothing tells when a thread begins to wait.
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
    }
}
