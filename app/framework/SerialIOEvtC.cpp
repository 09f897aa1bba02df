/*
 * Copies a received line into the event itself, so the event does not depend on the caller's
 * buffer, and recovers the class from an EventC by its type tag.
 */
#include "app/framework/SerialIOEvtC.h"

#include <cstring>

SerialIOEvtC::SerialIOEvtC(const char* line, bool wired) : EventC(UI_EVENT_SERIAL_LINE), m_line{}, m_wired(wired)
{
    // At most 1023 characters are copied and longer lines are cut. The last byte stays zero from
    // the initializer, which terminates even a cut line.
    if (line != nullptr)
        std::strncpy(m_line, line, LINE_SIZE - 1);
}

SerialIOEvtC::SerialIOEvtC(const SerialIOEvtC& other) : EventC(other), m_wired(other.m_wired)
{
    std::memcpy(m_line, other.m_line, LINE_SIZE);
}

SerialIOEvtC& SerialIOEvtC::operator=(const SerialIOEvtC& other)
{
    if (this != &other)
    {
        EventC::operator=(other);
        std::memcpy(m_line, other.m_line, LINE_SIZE);
        m_wired = other.m_wired;
    }
    return *this;
}

SerialIOEvtC::~SerialIOEvtC() = default;

SerialIOEvtC* toSerialIOEvt(EventC* event)
{
    return event != nullptr && event->getType() == UI_EVENT_SERIAL_LINE ? static_cast<SerialIOEvtC*>(event)
                                                                         : nullptr;
}

const SerialIOEvtC* toSerialIOEvt(const EventC* event)
{
    return event != nullptr && event->getType() == UI_EVENT_SERIAL_LINE ? static_cast<const SerialIOEvtC*>(event)
                                                                         : nullptr;
}
