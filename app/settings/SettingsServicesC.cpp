#include "app/settings/SettingsServicesC.h"

#include "app/settings/MenuSettingsCommonApplC.h"
#include "app/settings/SettingsCacheC.h"

SettingsServicesC* SettingsServicesC::s_instance = nullptr;

void SettingsServicesC::installIfEmpty()
{
    if (SettingsServicesIC::instance() != nullptr)
        return;
    if (s_instance == nullptr)
        s_instance = new SettingsServicesC();
    SettingsServicesIC::install(s_instance);
}

void SettingsServicesC::destroyInstance()
{
    if (s_instance == nullptr)
        return;
    if (SettingsServicesIC::instance() == s_instance)
        SettingsServicesIC::install(nullptr);
    delete s_instance;
    s_instance = nullptr;
}

ApplicationC* SettingsServicesC::createSettingsCommonAppl(std::int32_t page)
{
    return new MenuSettingsCommonApplC(page);
}

ApplicationC* SettingsServicesC::createSysInfoAppl()
{
    return nullptr;
}

ApplicationC* SettingsServicesC::createCommunicationAppl()
{
    return nullptr;
}

ApplicationC* SettingsServicesC::createEdmSetupAppl(std::int32_t, std::int32_t)
{
    return nullptr;
}

void SettingsServicesC::destroySettingsCache()
{
    SettingsCacheC::destroyInstance();
}
