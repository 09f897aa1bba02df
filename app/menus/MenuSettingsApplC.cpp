/*
 * Runs the settings menu as an application: start hands a new dialog to the base class, and stop
 * deletes the stacked dialogs once the base class agrees.
 */
#include "app/menus/MenuSettingsApplC.h"

#include "app/menus/MenuSettingsDlgC.h"
#include "app/services/SettingsCacheC.h"

MenuSettingsApplC::MenuSettingsApplC() : m_cache(SettingsCacheC::instance())
{
}

MenuSettingsApplC::~MenuSettingsApplC() = default;

bool MenuSettingsApplC::start()
{
    DialogAdgC* dialog = new MenuSettingsDlgC();
    return startWithParked(dialog);
}

bool MenuSettingsApplC::stop()
{
    if (!UserApplicationC::stop())
        return false;
    while (getTopDialog() != nullptr)
        delete popDialog();
    return true;
}
