/*
 * Turns the answer to the question about an unrecorded result into the dialog that follows.
 * handleEvent() lets the next handler act on a key first, rejects the keys that would leave the
 * question and passes the outcome to filterCommand(). Both softkeys send the same m_command, so
 * filterCommand() recognises the bar by the command's target and then asks it which softkey was
 * pressed.
 */
#include "app/programs/cogo/AskTerminalDlgC.h"

#include "app/adgets/SoftkeysAdgC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/menus/MenuSupport.h"
#include "app/programs/cogo/COGOApplC.h"
#include "app/programs/cogo/CogoResDlgC.h"
#include "app/programs/cogo/CogoSetDlgC.h"

AskTerminalDlgC::AskTerminalDlgC(COGOApplC* application)
    : UserDialogAdgC(DIALOG_ID), m_application(application), m_command(CMD_KIND_USER, 0)
{
    m_softkeys = new SoftkeysAdgC(SOFTKEY_BAR);
    m_softkeys->addSoftkey(KEY_RESULT, &m_command);
    m_softkeys->addSoftkey(KEY_NEW_INPUT, &m_command);
    setSinglePageTab(false);
    // The unrecorded result is about to go.
    devBeepAlarm();
}

AskTerminalDlgC::~AskTerminalDlgC()
{
    // The dialog is hidden while its softkey bar still exists; only then is the bar deleted.
    hide();
    delete m_softkeys;
}

bool AskTerminalDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && m_softkeys->isUsable() && getKind() == KIND;
}

void AskTerminalDlgC::handleEvent(EventC* event, CommandC*& command)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    if (key == nullptr)
    {
        UserDialogAdgC::handleEvent(event, command);
        return;
    }
    if (EventHandlerC* next = getNextHandler())
        next->handleEvent(event, command);
    // Only the softkeys leave the question; the trigger keys go on to the
    // application, which does nothing with them here.
    const std::int32_t code = key->getKeyCode();
    if (command == nullptr &&
        (code == KEY_ESC || code == KEY_USER1 || code == KEY_USER2 || code == KEY_SYSTEM))
        beepAndNop(command);
    if (command != nullptr && command->getTarget() == nullptr)
        command->setTarget(this);
    filterCommand(command);
}

void AskTerminalDlgC::filterCommand(CommandC*& command)
{
    if (command == nullptr || command->getKind() != CMD_KIND_USER || command->getTarget() != m_softkeys)
    {
        UserDialogAdgC::filterCommand(command);
        return;
    }
    // The softkey's command ends here, and each path below puts a new one in its place.
    delete command;
    command = nullptr;
    const COGO_TASK task = m_application->m_task;
    DialogAdgC* next = nullptr;
    switch (m_softkeys->getPressedSoftkey())
    {
    case KEY_NEW_INPUT:
        next = new CogoSetDlgC(m_application, task);
        break;
    case KEY_RESULT:
        // Cleared first because titleOf() can return 0; the result dialog then gets an empty
        // title, not the one of an earlier press.
        m_title.clear();
        if (const TEXT_ID text = CogoResDlgC::titleOf(task); text != 0)
            m_title.loadText(text);
        next = new CogoResDlgC(m_application, task, m_title);
        break;
    default:
        // An unknown softkey gives a command without effect, and the question stays.
        command = new NopCmdC();
        return;
    }
    auto* replace = new DlgCmdC();
    replace->setOperation(next, DLG_OP_REPLACE);
    command = replace;
}
