/*
 * Carries a timer id in an event tagged UI_EVENT_TIMER and recovers the class from a plain EventC
 * pointer by that tag.
 */
#include "app/framework/TimerEvtC.h"

TimerEvtC::TimerEvtC(std::int16_t timerId) : EventC(UI_EVENT_TIMER), m_timerId(timerId)
{
}

TimerEvtC::TimerEvtC(const TimerEvtC& other) : EventC(other), m_timerId(other.m_timerId)
{
}

TimerEvtC& TimerEvtC::operator=(const TimerEvtC& other)
{
    if (this != &other)
    {
        EventC::operator=(other);
        m_timerId = other.m_timerId;
    }
    return *this;
}

TimerEvtC::~TimerEvtC() = default;

TimerEvtC* TimerEvtC::fromEvent(EventC* event)
{
    // The static_cast checks nothing itself, so no event of another class may carry
    // UI_EVENT_TIMER.
    return event != nullptr && event->getType() == UI_EVENT_TIMER ? static_cast<TimerEvtC*>(event) : nullptr;
}

const TimerEvtC* TimerEvtC::fromEvent(const EventC* event)
{
    return event != nullptr && event->getType() == UI_EVENT_TIMER ? static_cast<const TimerEvtC*>(event) : nullptr;
}
