/*
 * Turns four control codes into a power flag and a switch-on count for each of two modules. handle
 * changes the state and then tells the observer; resetState puts both modules back to off and
 * tells it too. The queries take a recursive lock, so an observer can call them from inside its
 * callback.
 */
#include "platform/RadioModuleDriverC.h"

namespace plat
{

RadioModuleDriverC& RadioModuleDriverC::instance()
{
    static RadioModuleDriverC* s_driver = new RadioModuleDriverC;
    return *s_driver;
}

bool RadioModuleDriverC::isPowered(ModuleT module) const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_powered[module];
}

int RadioModuleDriverC::powerOnCount(ModuleT module) const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_powerOns[module];
}

void RadioModuleDriverC::setObserver(ObserverT observer)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_observer = std::move(observer);
}

bool RadioModuleDriverC::handle(uint32_t code, const void*, size_t, void*, size_t, uint32_t&)
{
    ModuleT module = MODULE_ESP32;
    bool on = false;
    switch (code)
    {
    case IOCTL_ESP32_ON:
        on = true;
        break;
    case IOCTL_ESP32_OFF:
        break;
    case IOCTL_MASTER_ON:
        module = MODULE_MASTER;
        on = true;
        break;
    case IOCTL_MASTER_OFF:
        module = MODULE_MASTER;
        break;
    // Any other code is left unhandled, with no state changed and no observer called.
    default:
        return false;
    }
    m_powered[module] = on;
    // An on code for a module that is already on counts again.
    if (on)
        ++m_powerOns[module];
    if (m_observer)
        m_observer(module, on);
    return true;
}

void RadioModuleDriverC::resetState()
{
    // The observer belongs to whoever set it (the simulator), not to a test's reset.
    m_powered[MODULE_ESP32] = m_powered[MODULE_MASTER] = false;
    m_powerOns[MODULE_ESP32] = m_powerOns[MODULE_MASTER] = 0;
    if (m_observer)
    {
        m_observer(MODULE_ESP32, false);
        m_observer(MODULE_MASTER, false);
    }
}

} // namespace plat
