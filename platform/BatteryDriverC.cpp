#include "platform/BatteryDriverC.h"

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

bool BatteryDriverC::handle(uint32_t code, const void*, size_t, void*, size_t, uint32_t&)
{
    if (code != IOCTL_RESTART)
        return false;
    ++m_restarts;
    // Ends the process unless a test set an exit hook.
    return setSystemPowerState(POWER_STATE_RESET, POWER_FORCE);
}

} // namespace plat
