/*
 * Reads the access code from the registry and falls back to the factory default, which it writes
 * back if the stored value is unusable.
 */
#include "app/settings/ServiceAccessCodeSettingC.h"

#include "platform/RegistryC.h"

namespace
{
const char16_t* const KEY = u"Security";
const char16_t* const VALUE = u"ServiceAccessCode";
} // namespace

std::uint32_t ServiceAccessCodeSettingC::code()
{
    plat::RegistryC reg;
    // Without the key nothing can be stored, so the default is returned unwritten.
    if (reg.createKey(plat::RegRootT::LocalMachine, KEY) != plat::Rc::Ok)
        return FACTORY_DEFAULT;
    std::uint32_t value = 0;
    if (reg.queryDword(VALUE, value) == plat::Rc::Ok && value <= MAX_CODE)
        return value;
    // Missing or unusable: make the setting visible with its default.
    reg.setDword(VALUE, FACTORY_DEFAULT);
    return FACTORY_DEFAULT;
}
