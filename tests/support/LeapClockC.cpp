#include "support/LeapClockC.h"

#include <chrono>

#include "platform/Wait.h"
#include "platform/WaitProbe.h"

LeapClockC::LeapClockC(std::thread::id sleeper, uint64_t stepMs) : m_sleeper(sleeper), m_step(stepMs)
{
    m_thread = std::thread([this] { watch(); });
}

LeapClockC::~LeapClockC()
{
    m_stop = true;
    m_thread.join();
}

void LeapClockC::watch()
{
    while (!m_stop.load())
    {
        // A sleep whose end the leap passed is no longer counted, so the
        // clock overshoots it by less than a step.
        if (plat::ClockC::isInstalled(this) && plat::detail::sleepCount(m_sleeper) > 0)
        {
            m_leapt += m_step;
            plat::detail::wakeTimedWaiters();
        }
        else
        {
            // Polled: nothing tells when a thread begins to sleep.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
}
