/*
 * Gives the program's dialogs one path for keys: the next handler sees the key, onKey may then add
 * a command, and filterCommand hands the result to onCommand or onUserCommand by its kind. A reply
 * made by answer in onKey therefore still passes onCommand before it leaves.
 */
#include "app/programs/iproad/RodDataDlgC.h"

#include "app/framework/CommandC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/UserDlgCmdC.h"

RodDataDlgC::RodDataDlgC(std::int16_t dialogId) : UserDialogAdgC(dialogId) {}

RodDataDlgC::~RodDataDlgC() = default;

void RodDataDlgC::handleEvent(EventC* event, CommandC*& command)
{
    if (KeyEvtC::fromEvent(event) == nullptr)
    {
        UserDialogAdgC::handleEvent(event, command);
        return;
    }
    if (EventHandlerC* next = getNextHandler())
        next->handleEvent(event, command);
    onKey(event, command);
    // A command that already has a target keeps it: derived dialogs compare it with their softkey
    // bar.
    if (command != nullptr && command->getTarget() == nullptr)
        command->setTarget(this);
    filterCommand(command);
}

void RodDataDlgC::filterCommand(CommandC*& command)
{
    if (command != nullptr && command->getKind() == CMD_KIND_USER_DLG)
    {
        onCommand(command);
        return;
    }
    if (command != nullptr && command->getKind() == CMD_KIND_USER)
    {
        onUserCommand(command);
        return;
    }
    UserDialogAdgC::filterCommand(command);
}

bool RodDataDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && getKind() == KIND && areAdgetsUsable();
}

void RodDataDlgC::onKey(EventC* event, CommandC*& command)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    if (command != nullptr || key == nullptr || key->getKeyCode() != KEY_ESC)
        return;
    answer(command, VALUE_BACK);
}

void RodDataDlgC::onCommand(CommandC*&) {}

void RodDataDlgC::onUserCommand(CommandC*& command)
{
    // Called through this class, the filter would send a command of this kind straight back here
    // without end.
    UserDialogAdgC::filterCommand(command);
}

void RodDataDlgC::answer(CommandC*& command, std::int32_t dialogValue)
{
    delete command;
    auto* reply = new UserDlgCmdC(static_cast<std::uint16_t>(getId()), dialogValue);
    reply->setTarget(this);
    command = reply;
}
