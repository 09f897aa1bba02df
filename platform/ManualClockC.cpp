/*
 * Keeps time in a counter that moves only through advance, which stops at timer due times so that
 * callbacks run before time goes on.
 */
#include "platform/ManualClockC.h"

#include "platform/MmTimer.h"
#include "platform/Wait.h"

namespace plat
{

ManualClockC::ManualClockC(int64_t utcStartMs) : m_utcStartMs(utcStartMs) {}

ManualClockC::~ManualClockC()
{
    if (ClockC::isInstalled(this))
        ClockC::install(nullptr);
}

void ManualClockC::advance(uint64_t ms)
{
    std::lock_guard<std::mutex> lock(m_advanceMutex);
    if (!ClockC::isInstalled(this)) {
        m_nowMs += ms;
        return;
    }
    uint64_t remaining = ms;
    // With a 10 ms periodic timer due at 10, advance(25) from 0 stops at 10 and 20, finds the next
    // due time 30 beyond 25, and adds the last 5 after the loop.
    for (;;) {
        const uint64_t now = ClockC::monotonicMs();
        const uint64_t due = detail::timerNextDue();
        if (due == detail::NO_DEADLINE || due > now + remaining)
            break;
        const uint64_t step = due > now ? due - now : 0;
        if (step > 0) {
            m_nowMs += step;
            remaining -= step;
            detail::wakeTimedWaiters();
        }
        detail::timerRunDue(due);
    }
    m_nowMs += remaining;
    detail::wakeTimedWaiters();
}

uint64_t ManualClockC::nowMs() const
{
    return m_nowMs.load();
}

int64_t ManualClockC::utcMs() const
{
    return m_utcStartMs + static_cast<int64_t>(m_nowMs.load());
}

} // namespace plat
