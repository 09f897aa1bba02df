#pragma once
#include <cstdint>

// A scope object that long operations hold to keep the screen saver from
// starting while they run. Each object holds at most one lock.
class ScreenSaverDisableLockC
{
public:
    ScreenSaverDisableLockC();
    // Releases the lock when this object holds one.
    virtual ~ScreenSaverDisableLockC();
    ScreenSaverDisableLockC(const ScreenSaverDisableLockC&) = delete;
    ScreenSaverDisableLockC& operator=(const ScreenSaverDisableLockC&) = delete;

    // true takes a lock unless this object holds one; false releases it.
    void setLocked(bool locked);
    bool isLocked() const { return m_locked; }

    // The number of locks held by all objects.
    static std::uint16_t getLockCount() { return s_lockCount; }

private:
    static std::uint16_t s_lockCount;

    bool m_locked;
};
