/*
 * Turns key events and the adgets' user commands into the command that a road 2D entry dialog
 * hands back. A key goes to the next handler first, and the dialog's own key rules apply only if
 * no command comes of it. The result then runs through filterCommand, where a user command is
 * consumed and the derived dialog's onCommand may put another in its place.
 */
#include "app/programs/roads/road2d/Road2DEntryDlgC.h"

#include "app/framework/DevFacade.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/programs/roads/road2d/RoadApplC.h"

Road2DEntryDlgC::Road2DEntryDlgC(std::int16_t dialogId, RoadApplC* application)
    : UserDialogAdgC(dialogId), m_application(application), m_command(CMD_KIND_USER, 0)
{
}

Road2DEntryDlgC::~Road2DEntryDlgC() = default;

Road2DDataT* Road2DEntryDlgC::data() const
{
    return m_application != nullptr ? &m_application->getData() : nullptr;
}

void Road2DEntryDlgC::replaceBy(DialogAdgC* next, CommandC*& command)
{
    // The old command is freed even when next is null; the caller then holds a null command and
    // the dialog stays.
    delete command;
    command = nullptr;
    if (next == nullptr)
        return;
    auto* replace = new DlgCmdC();
    replace->setOperation(next, DLG_OP_REPLACE);
    command = replace;
}

void Road2DEntryDlgC::handleEvent(EventC* event, CommandC*& command)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    if (key == nullptr)
    {
        UserDialogAdgC::handleEvent(event, command);
        return;
    }
    if (EventHandlerC* next = getNextHandler())
        next->handleEvent(event, command);
    if (command == nullptr)
    {
        switch (key->getKeyCode())
        {
        case KEY_USER1:
        case KEY_USER2:
        case KEY_SYSTEM:
            devBeepAlarm();
            command = new NopCmdC();
            break;
        case KEY_ESC:
            if (beepsOnEscape())
            {
                devBeepAlarm();
                command = new NopCmdC();
            }
            else
                replaceBy(createPrevious(), command);
            break;
        default:
            break;
        }
    }
    // filterCommand passes the target on as the sender, so a command without one gets this dialog.
    if (command != nullptr && command->getTarget() == nullptr)
        command->setTarget(this);
    filterCommand(command);
}

void Road2DEntryDlgC::filterCommand(CommandC*& command)
{
    if (command == nullptr || command->getKind() != CMD_KIND_USER)
    {
        UserDialogAdgC::filterCommand(command);
        return;
    }
    // Read the sender before the delete; onCommand gets it with a null command.
    EventHandlerC* from = command->getTarget();
    delete command;
    command = nullptr;
    onCommand(from, command);
    if (command == nullptr)
        command = new NopCmdC();
}
