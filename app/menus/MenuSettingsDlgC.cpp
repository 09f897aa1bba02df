#include "app/menus/MenuSettingsDlgC.h"

#include <cstdio>

#include "app/framework/DevFacade.h"
#include "app/framework/EventC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/QuillC.h"
#include "app/framework/SettingsServicesIC.h"
#include "app/graphics/BitmapStoreC.h"
#include "app/graphics/DialogWdgC.h"
#include "app/graphics/DialogWdgMementoC.h"
#include "app/graphics/StateWidgetSupport.h"
#include "app/menus/MenuApplC.h"
#include "app/menus/MenuSettingsApplC.h"
#include "app/menus/MenuSupport.h"
#include "app/menus/QuickFunctions.h"

namespace
{
DialogWdgMementoC g_menuSettingsSavedState;

const char* const MENUSETTINGS_ICONS[MenuSettingsDlgC::ITEMS] = {
    "IconSettingsWork", "IconSettingsRegional", "IconSettingsData",
    "IconSettingsScreenAudio", "IconSettingsEdm", "IconSettingsCommunication"};
const BITMAP_ID MENUSETTINGS_FIRST_ICON = 26;
const std::int32_t MENUSETTINGS_EDM_PROGRAM = 100;
} // namespace

void MenuSettingsDlgC::resetSavedState()
{
    g_menuSettingsSavedState.invalidate();
}

MenuSettingsDlgC::MenuSettingsDlgC()
    : UserDialogAdgC(DIALOG_ID),
      m_command(CMD_KIND_USER, 0),
      m_buttons{{1151, &m_command}, {1152, &m_command}, {1153, &m_command},
                {1154, &m_command}, {1155, &m_command}, {1156, &m_command}},
      m_currentItem(FIRST_ITEM),
      m_lastFocused(FIRST_ITEM),
      m_menu(nullptr),
      m_application(nullptr),
      m_firstActivation(true)
{
    QuillC* quill = dynamic_cast<QuillC*>(QuillIC::instance());
    if (quill != nullptr)
    {
        m_menu = dynamic_cast<MenuApplC*>(quill->getAppStack().bottom());
        m_application = dynamic_cast<MenuSettingsApplC*>(quill->getTopApplication());
    }
    BitmapStoreC* store = BitmapStoreC::getInstance();
    for (int i = 0; i < ITEMS; ++i)
    {
        char format[96];
        std::snprintf(format, sizeof format, "%%s%s.bmp", MENUSETTINGS_ICONS[i]);
        char path[261];
        if (stw::formatDisplayPath(path, sizeof path, devGetBitmapPath(), format))
            store->add(MENUSETTINGS_FIRST_ICON + i, path);
    }
}

MenuSettingsDlgC::~MenuSettingsDlgC()
{
    BitmapStoreC* store = BitmapStoreC::getInstance();
    for (int i = 0; i < ITEMS; ++i)
        store->remove(MENUSETTINGS_FIRST_ICON + i);
}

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
    UserDialogAdgC::activate();
    if (m_firstActivation)
    {
        m_firstActivation = false;
        auto* widget = dynamic_cast<DialogWdgC*>(getWidget());
        if (widget != nullptr && g_menuSettingsSavedState.isValid())
            widget->restoreState(g_menuSettingsSavedState);
        BitmapStoreC* store = BitmapStoreC::getInstance();
        for (int i = 0; i < ITEMS; ++i)
            m_buttons[i].setBitmap(store->find(MENUSETTINGS_FIRST_ICON + i));
    }
    if (m_currentItem >= FIRST_ITEM && m_currentItem <= LAST_ITEM)
    {
        focusAdgetOf(*this, m_currentItem);
        m_lastFocused = m_currentItem;
    }
}

void MenuSettingsDlgC::deactivate()
{
    if (auto* widget = dynamic_cast<DialogWdgC*>(getWidget()))
    {
        DialogWdgMementoIC* state = widget->saveState();
        if (const auto* saved = dynamic_cast<const DialogWdgMementoC*>(state))
            g_menuSettingsSavedState = *saved;
        delete state;
    }
    UserDialogAdgC::deactivate();
}

void MenuSettingsDlgC::onUpdate()
{
    UserDialogAdgC::onUpdate();
    DialogWidgetIC* widget = getDialogWidget();
    for (const ButtonAdgC& button : m_buttons)
        if (widget != nullptr && widget->isFocusedChild(button))
            m_currentItem = button.getId();
}

void MenuSettingsDlgC::handleEvent(EventC* event, CommandC*& command)
{
    if (event == nullptr || event->getType() != UI_EVENT_KEY)
    {
        UserDialogAdgC::handleEvent(event, command);
        return;
    }
    if (EventHandlerC* next = getNextHandler())
        next->handleEvent(event, command);
    onKey(event, command);
    if (command != nullptr && command->getTarget() == nullptr)
        command->setTarget(this);
    filterCommand(command);
}

void MenuSettingsDlgC::onKey(EventC* event, CommandC*& command)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    if (key == nullptr)
        return;
    const std::int32_t code = key->getKeyCode();
    if (code == KEY_LEFT || code == KEY_RIGHT)
    {
        m_currentItem = moveItem(m_currentItem, code);
        focusAdgetOf(*this, m_currentItem);
        m_lastFocused = m_currentItem;
        delete command;
        command = new NopCmdC();
        return;
    }
    // The user keys run the switches and dialogs among the quick functions.
    if (command == nullptr && (code == KEY_USER1 || code == KEY_USER2))
        runMenuUserKey(code, command);
}

void MenuSettingsDlgC::filterCommand(CommandC*& command)
{
    if (command != nullptr && command->getKind() == CMD_KIND_USER)
    {
        const AdgetC* target = toAdget(command->getTarget());
        if (target != nullptr && target->getId() >= FIRST_ITEM && target->getId() <= LAST_ITEM)
        {
            onItem(target->getId(), command);
            return;
        }
    }
    UserDialogAdgC::filterCommand(command);
}

void MenuSettingsDlgC::onItem(std::int16_t item, CommandC*& command)
{
    delete command;
    command = nullptr;
    if (m_menu == nullptr)
        return;
    m_currentItem = item;
    SettingsServicesIC* settings = SettingsServicesIC::instance();
    ApplicationC* application = nullptr;
    if (settings != nullptr)
    {
        if (item <= 1154)
            application = settings->createSettingsCommonAppl(item - FIRST_ITEM);
        else if (item == 1155)
            application = settings->createEdmSetupAppl(MENUSETTINGS_EDM_PROGRAM, 0);
        else
            application = settings->createCommunicationAppl();
    }
    command = startOrNotAvailable(application, static_cast<TEXT_ID>(25000 + item));
}
