/*
 * Counts held locks across all objects, with a flag in each object so that repeated calls change
 * the shared count only once.
 */
#include "app/framework/ScreenSaverDisableLockC.h"

std::uint16_t ScreenSaverDisableLockC::s_lockCount = 0;

ScreenSaverDisableLockC::ScreenSaverDisableLockC() : m_locked(false)
{
}

ScreenSaverDisableLockC::~ScreenSaverDisableLockC()
{
    setLocked(false);
}

void ScreenSaverDisableLockC::setLocked(bool locked)
{
    if (locked == m_locked)
        return;
    m_locked = locked;
    if (locked)
        ++s_lockCount;
    else if (s_lockCount > 0)
        --s_lockCount;
}
