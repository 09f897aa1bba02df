#pragma once
#include <cstdint>

#include "app/framework/EventC.h"

// A value of a pool changed: the pool (0 status, 1 system values) and the
// entry id.
class PoolDataEvtC : public EventC
{
public:
    PoolDataEvtC(std::int32_t pool, std::uint16_t entryId);
    PoolDataEvtC(const PoolDataEvtC& other);
    PoolDataEvtC& operator=(const PoolDataEvtC& other);
    ~PoolDataEvtC() override;

    std::int32_t getPool() const { return m_pool; }
    std::uint16_t getEntryId() const { return m_entryId; }

    // The event itself when it is of this class, else null (also for null).
    static PoolDataEvtC* fromEvent(EventC* event);
    static const PoolDataEvtC* fromEvent(const EventC* event);

private:
    std::int32_t m_pool;
    std::uint16_t m_entryId;
};
