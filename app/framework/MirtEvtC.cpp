#include "app/framework/MirtEvtC.h"

MirtEvtC::MirtEvtC(std::int32_t code, std::int32_t value) : EventC(UI_EVENT_MIRT), m_code(code), m_value(value)
{
}

MirtEvtC::MirtEvtC(const MirtEvtC& other) : EventC(other), m_code(other.m_code), m_value(other.m_value)
{
}

MirtEvtC& MirtEvtC::operator=(const MirtEvtC& other)
{
    if (this != &other)
    {
        EventC::operator=(other);
        m_code = other.m_code;
        m_value = other.m_value;
    }
    return *this;
}

MirtEvtC::~MirtEvtC() = default;

bool MirtEvtC::isSet() const
{
    return getType() == UI_EVENT_MIRT && m_code != 0;
}

MirtEvtC* MirtEvtC::fromEvent(EventC* event)
{
    return event != nullptr && event->getType() == UI_EVENT_MIRT ? static_cast<MirtEvtC*>(event) : nullptr;
}

const MirtEvtC* MirtEvtC::fromEvent(const EventC* event)
{
    return event != nullptr && event->getType() == UI_EVENT_MIRT ? static_cast<const MirtEvtC*>(event) : nullptr;
}
