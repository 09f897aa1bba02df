/*
 * Shows the six settings icons and turns a pressed one into the start of its application. The
 * buttons share one user command; filterCommand tells them apart by the target's id and lets
 * onItem replace the command with a start command. The current item moves with the arrow keys, and
 * the saved state outlives the dialog because it is a file-level object.
 */
#include "app/menus/MenuSettingsDlgC.h"

#include "app/framework/KeyCodes.h"
#include "app/framework/QuillC.h"
#include "app/framework/SettingsServicesIC.h"
#include "app/graphics/DialogWdgMementoC.h"
#include "app/menus/MenuApplC.h"
#include "app/menus/MenuSettingsApplC.h"
#include "app/menus/MenuSupport.h"

namespace
{
DialogWdgMementoC g_menuSettingsSavedState;

const MenuIconT MENUSETTINGS_ICONS[MenuSettingsDlgC::ITEMS] = {
    {26, "IconSettingsWork"},        {27, "IconSettingsRegional"}, {28, "IconSettingsData"},
    {29, "IconSettingsScreenAudio"}, {30, "IconSettingsEdm"},      {31, "IconSettingsCommunication"}};
const std::int32_t MENUSETTINGS_EDM_PROGRAM = 100;
} // namespace

void MenuSettingsDlgC::resetSavedState()
{
    g_menuSettingsSavedState.invalidate();
}

// The base class is built before the members, so it may only keep the address of m_buttons here,
// not use the buttons.
MenuSettingsDlgC::MenuSettingsDlgC()
    : IconMenuDlgC(DIALOG_ID, g_menuSettingsSavedState, m_buttons, MENUSETTINGS_ICONS, ITEMS, FIRST_ITEM),
      m_command(CMD_KIND_USER, 0),
      m_buttons{{1151, &m_command}, {1152, &m_command}, {1153, &m_command},
                {1154, &m_command}, {1155, &m_command}, {1156, &m_command}},
      m_lastFocused(FIRST_ITEM),
      m_menu(nullptr),
      m_application(nullptr),
      m_firstActivation(true)
{
    // Either pointer stays null when the stack holds another kind of application; without m_menu,
    // onItem starts nothing.
    QuillC* quill = dynamic_cast<QuillC*>(QuillIC::instance());
    if (quill != nullptr)
    {
        m_menu = dynamic_cast<MenuApplC*>(quill->getAppStack().bottom());
        m_application = dynamic_cast<MenuSettingsApplC*>(quill->getTopApplication());
    }
}

MenuSettingsDlgC::~MenuSettingsDlgC() = default;

// Steps round the ends: left from 1151 gives 1156, right from 1156 gives 1151, and right from 1153
// gives 1154.
std::int16_t MenuSettingsDlgC::moveItem(std::int16_t item, std::int32_t keyCode)
{
    if (keyCode == KEY_LEFT)
        return item <= FIRST_ITEM ? LAST_ITEM : static_cast<std::int16_t>(item - 1);
    if (keyCode == KEY_RIGHT)
        return item >= LAST_ITEM ? FIRST_ITEM : static_cast<std::int16_t>(item + 1);
    return item;
}

void MenuSettingsDlgC::activate()
{
    IconMenuDlgC::activate();
    // The saved state is restored once; a later activation just focuses the item that is current
    // by then.
    if (m_firstActivation)
    {
        m_firstActivation = false;
        restoreSavedState();
        showIcons();
    }
    const std::int16_t item = getCurrentItem();
    if (item >= FIRST_ITEM && item <= LAST_ITEM)
    {
        focusAdgetOf(*this, item);
        m_lastFocused = item;
    }
}

bool MenuSettingsDlgC::onMoveKey(std::int32_t keyCode)
{
    if (keyCode != KEY_LEFT && keyCode != KEY_RIGHT)
        return false;
    const std::int16_t item = moveItem(getCurrentItem(), keyCode);
    setCurrentItem(item);
    focusAdgetOf(*this, item);
    m_lastFocused = item;
    return true;
}

void MenuSettingsDlgC::filterCommand(CommandC*& command)
{
    if (command != nullptr && command->getKind() == CMD_KIND_USER)
    {
        const AdgetC* target = toAdget(command->getTarget());
        if (target != nullptr && target->getId() >= FIRST_ITEM && target->getId() <= LAST_ITEM)
        {
            // The id goes by value, because onItem deletes the command first.
            onItem(target->getId(), command);
            return;
        }
    }
    IconMenuDlgC::filterCommand(command);
}

void MenuSettingsDlgC::onItem(std::int16_t item, CommandC*& command)
{
    delete command;
    command = nullptr;
    if (m_menu == nullptr)
        return;
    setCurrentItem(item);
    SettingsServicesIC* settings = SettingsServicesIC::instance();
    ApplicationC* application = nullptr;
    if (settings != nullptr)
    {
        // Items 1151 to 1154 become the indexes 0 to 3, so 1153 asks for page 2.
        if (item <= 1154)
            application = settings->createSettingsCommonAppl(item - FIRST_ITEM);
        else if (item == 1155)
            application = settings->createEdmSetupAppl(MENUSETTINGS_EDM_PROGRAM, 0);
        else
            application = settings->createCommunicationAppl();
    }
    // A null application, also for want of the settings services, shows the box named by text
    // 25000 + item, such as 26155 for item 1155.
    command = startOrNotAvailable(application, static_cast<TEXT_ID>(25000 + item));
}
