/*
 * Shows the two entries of the traverse program and opens the dialog for the chosen one. Each
 * entry can be reached by its menu line or by its softkey, and both arrive in filterCommand as
 * user-dialog commands. There the command is exchanged for one that replaces the menu by the new
 * dialog.
 */
#include "app/programs/traverse/secondtraverse/TrvMenuDlgC.h"

#include "app/framework/AdgetC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/programs/traverse/secondtraverse/TrvApplC.h"
#include "app/programs/traverse/secondtraverse/TrvDlgSupport.h"
#include "app/programs/traverse/secondtraverse/TrvExportDlgC.h"
#include "app/programs/traverse/secondtraverse/TrvFirstStDlgC.h"

TrvMenuDlgC::TrvMenuDlgC(TrvApplC* application)
    : UserDialogAdgC(DIALOG_ID), m_application(application), m_command(DIALOG_ID, 0),
      m_traverseLine(LINE_TRAVERSE, &m_command), m_exportLine(LINE_EXPORT, &m_command), m_softkeys(SOFTKEY_BAR)
{
    m_softkeys.addSoftkey(KEY_TRAVERSE, &m_command);
    m_softkeys.addSoftkey(KEY_EXPORT, &m_command);
}

TrvMenuDlgC::~TrvMenuDlgC()
{
    // The widgets point at the adgets: they go first.
    hide();
}

bool TrvMenuDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && m_softkeys.isUsable() && m_traverseLine.isUsable() &&
           m_exportLine.isUsable();
}

void TrvMenuDlgC::handleEvent(EventC* event, CommandC*& command)
{
    UserDialogAdgC::handleEvent(event, command);
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    // The alarm is only for keys that the base class left without a command.
    if (key == nullptr || command != nullptr)
        return;
    const std::int32_t code = key->getKeyCode();
    if (code == KEY_USER1 || code == KEY_USER2 || code == KEY_SYSTEM)
    {
        devBeepAlarm();
        command = new NopCmdC();
    }
}

void TrvMenuDlgC::filterCommand(CommandC*& command)
{
    if (command == nullptr || command->getKind() != CMD_KIND_USER_DLG || command->getTarget() == this)
    {
        UserDialogAdgC::filterCommand(command);
        return;
    }
    const AdgetC* from = toAdget(command->getTarget());
    std::int16_t id = from != nullptr ? from->getId() : 0;
    // A softkey press arrives with the id of the whole bar. Taking the pressed key's id instead
    // lets a line and its softkey share one branch.
    if (id == SOFTKEY_BAR)
        id = m_softkeys.getPressedSoftkey();
    // Stays null for an id that fits neither entry; the method then returns with the command
    // untouched.
    DialogAdgC* next = nullptr;
    if (id == LINE_TRAVERSE || id == KEY_TRAVERSE)
        next = new TrvFirstStDlgC(m_application);
    else if (id == LINE_EXPORT || id == KEY_EXPORT)
        next = new TrvExportDlgC(m_application);
    else
        return;
    // Freed only once its replacement is certain, as the command is owned through this reference.
    delete command;
    command = trvReplaceBy(next);
}
