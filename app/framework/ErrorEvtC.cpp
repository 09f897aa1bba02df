/*
 * Carries the code of a device message as an event tagged UI_EVENT_ERROR; both fromEvent overloads
 * test that tag before they cast down.
 */
#include "app/framework/ErrorEvtC.h"

ErrorEvtC::ErrorEvtC(std::int16_t code) : EventC(UI_EVENT_ERROR), m_code(code)
{
}

ErrorEvtC::ErrorEvtC(const ErrorEvtC& other) : EventC(other), m_code(other.m_code)
{
}

ErrorEvtC& ErrorEvtC::operator=(const ErrorEvtC& other)
{
    if (this != &other)
    {
        EventC::operator=(other);
        m_code = other.m_code;
    }
    return *this;
}

ErrorEvtC::~ErrorEvtC() = default;

// The cast rests on the tag alone, so no other class may construct itself with UI_EVENT_ERROR.
ErrorEvtC* ErrorEvtC::fromEvent(EventC* event)
{
    return event != nullptr && event->getType() == UI_EVENT_ERROR ? static_cast<ErrorEvtC*>(event) : nullptr;
}

const ErrorEvtC* ErrorEvtC::fromEvent(const EventC* event)
{
    return event != nullptr && event->getType() == UI_EVENT_ERROR ? static_cast<const ErrorEvtC*>(event) : nullptr;
}
