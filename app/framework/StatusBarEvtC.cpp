#include "app/framework/StatusBarEvtC.h"

StatusBarEvtC::StatusBarEvtC(std::int32_t value) : EventC(UI_EVENT_STATUS_BAR), m_value(value)
{
}

StatusBarEvtC::StatusBarEvtC(const StatusBarEvtC& other) : EventC(other), m_value(other.m_value)
{
}

StatusBarEvtC& StatusBarEvtC::operator=(const StatusBarEvtC& other)
{
    if (this != &other)
    {
        EventC::operator=(other);
        m_value = other.m_value;
    }
    return *this;
}

StatusBarEvtC::~StatusBarEvtC() = default;

bool StatusBarEvtC::isSet() const
{
    return getType() == UI_EVENT_STATUS_BAR && m_value != 0;
}

StatusBarEvtC* StatusBarEvtC::fromEvent(EventC* event)
{
    return event != nullptr && event->getType() == UI_EVENT_STATUS_BAR ? static_cast<StatusBarEvtC*>(event) : nullptr;
}

const StatusBarEvtC* StatusBarEvtC::fromEvent(const EventC* event)
{
    return event != nullptr && event->getType() == UI_EVENT_STATUS_BAR ? static_cast<const StatusBarEvtC*>(event) : nullptr;
}
