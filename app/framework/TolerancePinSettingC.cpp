/*
 * Reads a numeric code from the registry and falls back to a fixed default when it can't be used.
 */
#include "app/framework/TolerancePinSettingC.h"

#include "platform/RegistryC.h"

namespace {
const char16_t* const KEY = u"Security";
const char16_t* const VALUE = u"DefaultTolerancePin";
} // namespace

std::uint32_t TolerancePinSettingC::defaultCode()
{
    plat::RegistryC reg;
    if (reg.createKey(plat::RegRootT::LocalMachine, KEY) != plat::Rc::Ok)
        return FACTORY_DEFAULT;
    std::uint32_t code = 0;
    // Anything from 0 to 999999 is returned as stored; 1000000 is overwritten below.
    if (reg.queryDword(VALUE, code) == plat::Rc::Ok && code <= MAX_CODE)
        return code;
    // Missing or unusable: make the setting visible with its default.
    reg.setDword(VALUE, FACTORY_DEFAULT);
    return FACTORY_DEFAULT;
}
