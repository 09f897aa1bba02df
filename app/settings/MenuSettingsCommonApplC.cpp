/*
 * Opens the settings dialog for one page number and keeps the status icons hidden from
 * construction to destruction. The page and the display decide the dialog id, and the start tab
 * has to be set before start(), which hands it to the dialog it creates. A start with a dialog
 * already open reuses it.
 */
#include "app/settings/MenuSettingsCommonApplC.h"

#include "app/framework/DevFacade.h"
#include "app/settings/MenuSettingsCommonDlgC.h"
#include "app/services/SettingsCacheC.h"

MenuSettingsCommonApplC::MenuSettingsCommonApplC(std::int32_t page)
    : m_page(page), m_startTab(0), m_cache(SettingsCacheC::instance()), m_icons()
{
    hideStatusIcons(m_icons, true);
}

MenuSettingsCommonApplC::~MenuSettingsCommonApplC()
{
    while (getTopDialog() != nullptr)
        delete popDialog();
    restoreStatusIcons(m_icons);
}

std::int16_t MenuSettingsCommonApplC::dialogIdOf(std::int32_t page, bool colour)
{
    switch (page)
    {
    case 0:
        return colour ? MenuSettingsCommonDlgC::WORK_COLOUR : MenuSettingsCommonDlgC::WORK_MONO;
    case 1:
        return MenuSettingsCommonDlgC::REGIONAL;
    case 2:
        return MenuSettingsCommonDlgC::DATA;
    case 3:
        return colour ? MenuSettingsCommonDlgC::SCREEN_COLOUR : MenuSettingsCommonDlgC::SCREEN_MONO;
    // An unknown page gets the colour work dialog whatever the display is.
    default:
        return MenuSettingsCommonDlgC::WORK_COLOUR;
    }
}

bool MenuSettingsCommonApplC::start()
{
    if (getTopDialog() == nullptr)
    {
        if (m_cache == nullptr)
            return false;
        auto* dialog = new MenuSettingsCommonDlgC(dialogIdOf(m_page, devHasColourDisplay()), m_cache);
        dialog->setStartTab(m_startTab);
        pushDialog(dialog);
    }
    return UserApplicationC::start();
}

bool MenuSettingsCommonApplC::stop()
{
    return UserApplicationC::stop();
}
