/*
 * Wraps a remote request code as an EventC whose type tag lets fromEvent recover the class.
 */
#include "app/framework/RemoteEvtC.h"

RemoteEvtC::RemoteEvtC(std::int32_t code) : EventC(UI_EVENT_REMOTE), m_code(code)
{
}

RemoteEvtC::RemoteEvtC(const RemoteEvtC& other) : EventC(other), m_code(other.m_code)
{
}

RemoteEvtC& RemoteEvtC::operator=(const RemoteEvtC& other)
{
    if (this != &other)
    {
        EventC::operator=(other);
        m_code = other.m_code;
    }
    return *this;
}

RemoteEvtC::~RemoteEvtC() = default;

RemoteEvtC* RemoteEvtC::fromEvent(EventC* event)
{
    // Relies on the tag being set only by this class's constructor; another event carrying it
    // would be cast wrongly.
    return event != nullptr && event->getType() == UI_EVENT_REMOTE ? static_cast<RemoteEvtC*>(event) : nullptr;
}

const RemoteEvtC* RemoteEvtC::fromEvent(const EventC* event)
{
    return event != nullptr && event->getType() == UI_EVENT_REMOTE ? static_cast<const RemoteEvtC*>(event) : nullptr;
}
