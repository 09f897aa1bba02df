#include "app/framework/SerialIOEvtC.h"

#include <cstring>

SerialIOEvtC::SerialIOEvtC(const char* line) : EventC(UI_EVENT_SERIAL_LINE), m_line{}
{
    if (line != nullptr)
        std::strncpy(m_line, line, LINE_SIZE - 1);
}

SerialIOEvtC::SerialIOEvtC(const SerialIOEvtC& other) : EventC(other)
{
    std::memcpy(m_line, other.m_line, LINE_SIZE);
}

SerialIOEvtC& SerialIOEvtC::operator=(const SerialIOEvtC& other)
{
    if (this != &other)
    {
        EventC::operator=(other);
        std::memcpy(m_line, other.m_line, LINE_SIZE);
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
