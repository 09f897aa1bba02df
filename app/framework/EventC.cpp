/*
 * Stores an event's type tag and by default counts the event as set unless the tag is
 * UI_EVENT_NONE.
 */
#include "app/framework/EventC.h"

EventC::EventC(std::int32_t type) : m_type(type)
{
}

EventC::~EventC() = default;

bool EventC::isSet() const
{
    return m_type != UI_EVENT_NONE;
}
