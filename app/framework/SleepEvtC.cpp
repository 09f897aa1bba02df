#include "app/framework/SleepEvtC.h"

SleepEvtC::SleepEvtC(std::int32_t delay) : EventC(UI_EVENT_SLEEP), m_delay(delay)
{
}

SleepEvtC::SleepEvtC(const SleepEvtC& other) : EventC(other), m_delay(other.m_delay)
{
}

SleepEvtC& SleepEvtC::operator=(const SleepEvtC& other)
{
    if (this != &other)
    {
        EventC::operator=(other);
        m_delay = other.m_delay;
    }
    return *this;
}

SleepEvtC::~SleepEvtC() = default;

SleepEvtC* toSleepEvt(EventC* event)
{
    return event != nullptr && event->getType() == UI_EVENT_SLEEP ? static_cast<SleepEvtC*>(event) : nullptr;
}

const SleepEvtC* toSleepEvt(const EventC* event)
{
    return event != nullptr && event->getType() == UI_EVENT_SLEEP ? static_cast<const SleepEvtC*>(event) : nullptr;
}
