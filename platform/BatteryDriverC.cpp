#include "platform/BatteryDriverC.h"

#include "platform/MmTimer.h"
#include "platform/Power.h"

namespace plat
{

BatteryDriverC& BatteryDriverC::instance()
{
    static BatteryDriverC* s_driver = new BatteryDriverC;
    return *s_driver;
}

int BatteryDriverC::restartCount() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_restarts;
}

bool BatteryDriverC::startPolling()
{
    std::lock_guard<std::mutex> lock(m_pollLock);
    if (m_pollTimer != 0)
        return true;
    m_queryEvent = SyncEventC::create(false, false, QUERY_EVENT);
    if (!m_queryEvent.isValid())
        return false;
    m_pollTimer = timeSetEvent(POLL_MS, POLL_MS / 1000, &BatteryDriverC::onPoll, reinterpret_cast<uintptr_t>(this),
                               TIME_PERIODIC);
    if (m_pollTimer == 0)
        m_queryEvent = SyncEventC();
    return m_pollTimer != 0;
}

void BatteryDriverC::stopPolling()
{
    std::lock_guard<std::mutex> lock(m_pollLock);
    if (m_pollTimer == 0)
        return;
    // Synchronous: a raise under way has finished when the kill returns.
    timeKillEvent(m_pollTimer);
    m_pollTimer = 0;
    m_queryEvent = SyncEventC();
}

bool BatteryDriverC::isPolling() const
{
    std::lock_guard<std::mutex> lock(m_pollLock);
    return m_pollTimer != 0;
}

void BatteryDriverC::onPoll(uint32_t, uint32_t, uintptr_t user, uintptr_t, uintptr_t)
{
    // The event stays valid while the timer runs: it is dropped only after
    // the timer was killed.
    reinterpret_cast<BatteryDriverC*>(user)->m_queryEvent.set();
}

bool BatteryDriverC::handle(uint32_t code, const void*, size_t, void*, size_t, uint32_t&)
{
    if (code != IOCTL_RESTART)
        return false;
    ++m_restarts;
    // Ends the process unless a test set an exit hook.
    return setSystemPowerState(POWER_STATE_RESET, POWER_FORCE);
}

} // namespace plat
