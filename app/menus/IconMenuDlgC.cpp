/*
 * Runs a menu of icon buttons from its constructor to its destructor. The constructor puts the
 * pictures into the bitmap store, showIcons gives them to the buttons, and the destructor takes
 * them out again. Page and focus go to the caller's saved state on deactivation and come back
 * through restoreSavedState. Keys pass the next handler first, then the menu's moves, then the
 * user keys.
 */
#include "app/menus/IconMenuDlgC.h"

#include <cstdio>

#include "app/adgets/ButtonAdgC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DialogWidgetIC.h"
#include "app/framework/EventC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/graphics/StateWidgetSupport.h"
#include "app/menus/MenuSupport.h"
#include "app/menus/QuickFunctions.h"

IconMenuDlgC::IconMenuDlgC(std::int16_t dialogId, DialogWdgMementoC& savedState, ButtonAdgC* buttons,
                           const MenuIconT* icons, int count, std::int16_t firstItem)
    : UserDialogAdgC(dialogId),
      m_savedState(savedState),
      m_buttons(buttons),
      m_icons(icons),
      m_count(count),
      m_currentItem(firstItem)
{
    BitmapStoreC* store = BitmapStoreC::getInstance();
    for (int i = 0; i < m_count; ++i)
    {
        // The first formatting leaves a "%s" in front for the folder: a name "abc" gives
        // "%sabc.bmp". The name becomes part of a format and must hold no percent sign.
        char format[96];
        std::snprintf(format, sizeof format, "%%s%s.bmp", m_icons[i].name);
        char path[261];
        // A picture whose path cannot be formed is left out, and the others are still added.
        if (stw::formatDisplayPath(path, sizeof path, devGetBitmapPath(), format))
            store->add(m_icons[i].id, path);
    }
}

IconMenuDlgC::~IconMenuDlgC()
{
    BitmapStoreC* store = BitmapStoreC::getInstance();
    for (int i = 0; i < m_count; ++i)
        store->remove(m_icons[i].id);
}

void IconMenuDlgC::restoreSavedState()
{
    restoreDialogState(*this, m_savedState);
}

void IconMenuDlgC::showIcons()
{
    BitmapStoreC* store = BitmapStoreC::getInstance();
    for (int i = 0; i < m_count; ++i)
        m_buttons[i].setBitmap(store->find(m_icons[i].id));
}

void IconMenuDlgC::deactivate()
{
    // Saved before the base class deactivates, so the state is taken from the dialog as it was in
    // use.
    saveDialogState(*this, m_savedState);
    UserDialogAdgC::deactivate();
}

void IconMenuDlgC::onUpdate()
{
    UserDialogAdgC::onUpdate();
    DialogWidgetIC* widget = getDialogWidget();
    // When no button has the focus, the current item keeps its last value.
    for (int i = 0; i < m_count; ++i)
        if (widget != nullptr && widget->isFocusedChild(m_buttons[i]))
            m_currentItem = m_buttons[i].getId();
}

void IconMenuDlgC::handleEvent(EventC* event, CommandC*& command)
{
    if (event == nullptr || event->getType() != UI_EVENT_KEY)
    {
        UserDialogAdgC::handleEvent(event, command);
        return;
    }
    if (EventHandlerC* next = getNextHandler())
        next->handleEvent(event, command);
    onKey(event, command);
    // A command without a target gets this dialog before filterCommand sees it; a target already
    // set is kept.
    if (command != nullptr && command->getTarget() == nullptr)
        command->setTarget(this);
    filterCommand(command);
}

void IconMenuDlgC::onKey(EventC* event, CommandC*& command)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    if (key == nullptr)
        return;
    const std::int32_t code = key->getKeyCode();
    // A move wins over a command the next handler made: that command is deleted, and the NopCmdC
    // in its place marks the key as used.
    if (onMoveKey(code))
    {
        delete command;
        command = new NopCmdC();
        return;
    }
    // The user keys run the switches and dialogs among the quick functions.
    if (command == nullptr && (code == KEY_USER1 || code == KEY_USER2))
        runMenuUserKey(code, command);
}
