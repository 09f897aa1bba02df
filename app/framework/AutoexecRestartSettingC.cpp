/*
 * Reads and writes one registry DWORD, opening the key anew for each call and treating a key that
 * cannot be opened as off.
 */
#include "app/framework/AutoexecRestartSettingC.h"

#include <cstdint>

#include "platform/RegistryC.h"

namespace
{
const char16_t* const AUTOEXEC_RESTART_KEY = u"Security";
const char16_t* const AUTOEXEC_RESTART_VALUE = u"AutoexecRestartEnabled";
} // namespace

bool AutoexecRestartSettingC::isEnabled()
{
    plat::RegistryC reg;
    if (reg.createKey(plat::RegRootT::LocalMachine, AUTOEXEC_RESTART_KEY) != plat::Rc::Ok)
        return false;
    std::uint32_t value = 0;
    // Exactly 1 counts as on; a stored 2, for example, reads as off.
    if (reg.queryDword(AUTOEXEC_RESTART_VALUE, value) == plat::Rc::Ok)
        return value == 1;
    // Missing: make the setting visible with its default, off.
    reg.setDword(AUTOEXEC_RESTART_VALUE, 0);
    return false;
}

bool AutoexecRestartSettingC::setEnabled(bool on)
{
    plat::RegistryC reg;
    return reg.createKey(plat::RegRootT::LocalMachine, AUTOEXEC_RESTART_KEY) == plat::Rc::Ok &&
           reg.setDword(AUTOEXEC_RESTART_VALUE, on ? 1u : 0u) == plat::Rc::Ok;
}
