/*
 * Holds one periodic device timer slot, with id -1 for none; a running timer gives its slot back
 * before it asks for another.
 */
#include "app/framework/EventTimerT.h"

#include "app/framework/DevFacade.h"

EventTimerT::EventTimerT(std::int32_t period) : m_id(-1), m_period(period)
{
}

void EventTimerT::set()
{
    char slot = 0;
    m_id = devSetEventTimer(m_period, true, slot) == 0 ? static_cast<std::int16_t>(slot) : std::int16_t(-1);
}

void EventTimerT::start(std::int32_t period)
{
    m_period = period;
    if (m_id != -1)
    {
        release();
        if (m_period != 0)
            set();
    }
    // Starts a stopped timer, and tries once more when the set after the release above was
    // refused.
    if (m_id == -1 && m_period != 0)
        set();
}

void EventTimerT::setPeriod(std::int32_t period)
{
    m_period = period;
    if (m_id == -1)
        return;
    release();
    if (m_period != 0)
        set();
}

void EventTimerT::startIfStopped()
{
    if (m_id == -1 && m_period != 0)
        set();
}

void EventTimerT::release()
{
    if (m_id == -1)
        return;
    devResetEventTimer(static_cast<char>(m_id));
    m_id = -1;
}

void EventTimerT::stop()
{
    release();
}
