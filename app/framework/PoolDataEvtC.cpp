/*
 * Carries a pool number and entry id through the event queue as an EventC, tagged with a type that
 * fromEvent checks to get the class back.
 */
#include "app/framework/PoolDataEvtC.h"

PoolDataEvtC::PoolDataEvtC(std::int32_t pool, std::uint16_t entryId) : EventC(UI_EVENT_POOL_DATA), m_pool(pool), m_entryId(entryId)
{
}

PoolDataEvtC::PoolDataEvtC(const PoolDataEvtC& other) : EventC(other), m_pool(other.m_pool), m_entryId(other.m_entryId)
{
}

PoolDataEvtC& PoolDataEvtC::operator=(const PoolDataEvtC& other)
{
    if (this != &other)
    {
        EventC::operator=(other);
        m_pool = other.m_pool;
        m_entryId = other.m_entryId;
    }
    return *this;
}

PoolDataEvtC::~PoolDataEvtC() = default;

PoolDataEvtC* PoolDataEvtC::fromEvent(EventC* event)
{
    // The type tag alone decides the static cast, so no other class may construct its EventC base
    // with UI_EVENT_POOL_DATA.
    return event != nullptr && event->getType() == UI_EVENT_POOL_DATA ? static_cast<PoolDataEvtC*>(event) : nullptr;
}

const PoolDataEvtC* PoolDataEvtC::fromEvent(const EventC* event)
{
    return event != nullptr && event->getType() == UI_EVENT_POOL_DATA ? static_cast<const PoolDataEvtC*>(event) : nullptr;
}
