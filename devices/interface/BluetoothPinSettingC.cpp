#include "devices/interface/BluetoothPinSettingC.h"

#include "platform/RegistryC.h"

namespace
{
const char16_t* const KEY = u"Security";
const char16_t* const VALUE = u"BluetoothMasterPin";

bool usable(const std::u16string& pin)
{
    if (pin.empty() || pin.size() > BluetoothPinSettingC::MAX_LENGTH)
        return false;
    for (char16_t c : pin)
    {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}
} // namespace

std::string BluetoothPinSettingC::pin()
{
    plat::RegistryC reg;
    if (reg.createKey(plat::RegRootT::LocalMachine, KEY) != plat::Rc::Ok)
        return FACTORY_DEFAULT;
    std::u16string stored;
    if (reg.queryString(VALUE, stored) == plat::Rc::Ok && usable(stored))
        return std::string(stored.begin(), stored.end());
    // Missing or unusable: make the setting visible with its default.
    const std::string def = FACTORY_DEFAULT;
    reg.setString(VALUE, std::u16string(def.begin(), def.end()));
    return def;
}

bool BluetoothPinSettingC::store(const char* pin)
{
    if (pin == nullptr)
        return false;
    std::u16string wanted;
    for (const char* c = pin; *c != 0 && wanted.size() <= MAX_LENGTH; ++c)
        wanted.push_back(static_cast<unsigned char>(*c));
    if (!usable(wanted))
        return false;
    plat::RegistryC reg;
    return reg.createKey(plat::RegRootT::LocalMachine, KEY) == plat::Rc::Ok && reg.setString(VALUE, wanted) == plat::Rc::Ok;
}
