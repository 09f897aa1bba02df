/*
 * Carries a screen position in an event tagged UI_EVENT_TOUCH, with a reserved coordinate value
 * for "no point".
 */
#include "app/framework/TouchEvtC.h"

namespace
{
const std::int32_t NO_COORDINATE = 0xFFFF;
}

TouchEvtC::TouchEvtC(const PointT& point) : EventC(UI_EVENT_TOUCH), m_x(point.x), m_y(point.y)
{
}

TouchEvtC::TouchEvtC(const TouchEvtC& other) : EventC(other), m_x(other.m_x), m_y(other.m_y)
{
}

TouchEvtC& TouchEvtC::operator=(const TouchEvtC& other)
{
    if (this != &other)
    {
        EventC::operator=(other);
        m_x = other.m_x;
        m_y = other.m_y;
    }
    return *this;
}

TouchEvtC::~TouchEvtC() = default;

bool TouchEvtC::isSet() const
{
    // One missing coordinate is enough to unset the point: (0xFFFF, 20) fails. (-1, -1) passes,
    // since -1 in 32 bits is not 65535.
    return getType() == UI_EVENT_TOUCH && m_x != NO_COORDINATE && m_y != NO_COORDINATE;
}

bool TouchEvtC::getPoint(PointT& point) const
{
    // The point is overwritten even when the answer is false, so check the result before using it.
    point.x = m_x;
    point.y = m_y;
    return isSet();
}

TouchEvtC* TouchEvtC::fromEvent(EventC* event)
{
    return event != nullptr && event->getType() == UI_EVENT_TOUCH ? static_cast<TouchEvtC*>(event) : nullptr;
}

const TouchEvtC* TouchEvtC::fromEvent(const EventC* event)
{
    return event != nullptr && event->getType() == UI_EVENT_TOUCH ? static_cast<const TouchEvtC*>(event) : nullptr;
}
