#pragma once
#include <cstdint>

#include "app/framework/GraphicsServicesIC.h"

// Shows the busy state of the status bar for as long as it lives, so every
// way out of a long step (returns, failures) ends it again.
class BusyStateGuardC
{
public:
    BusyStateGuardC() : m_graphics(GraphicsServicesIC::instance())
    {
        if (m_graphics != nullptr)
            m_graphics->beginBusyState(BUSY_ADGET, BUSY_STATE);
    }
    ~BusyStateGuardC()
    {
        if (m_graphics != nullptr)
            m_graphics->endBusyState();
    }
    BusyStateGuardC(const BusyStateGuardC&) = delete;
    BusyStateGuardC& operator=(const BusyStateGuardC&) = delete;

private:
    static constexpr std::int16_t BUSY_ADGET = 21;
    static constexpr std::int32_t BUSY_STATE = 2;
    GraphicsServicesIC* m_graphics;
};
