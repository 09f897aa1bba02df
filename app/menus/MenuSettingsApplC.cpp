#include "app/menus/MenuSettingsApplC.h"

#include "app/menus/MenuSettingsDlgC.h"
#include "app/settings/SettingsCacheC.h"

MenuSettingsApplC::MenuSettingsApplC() : m_cache(SettingsCacheC::instance())
{
}

MenuSettingsApplC::~MenuSettingsApplC() = default;

bool MenuSettingsApplC::start()
{
    auto* dialog = new MenuSettingsDlgC();
    if (!pushDialog(dialog))
        delete dialog;
    if (getTopDialog() == nullptr)
        return false;
    if (ApplicationC::start())
        return true;
    delete popDialog();
    return false;
}

bool MenuSettingsApplC::stop()
{
    if (!UserApplicationC::stop())
        return false;
    while (getTopDialog() != nullptr)
        delete popDialog();
    return true;
}
