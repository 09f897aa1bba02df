/*
 * Routes keys for the transfer dialogs and offers helpers for the removable memory. A key passes
 * through the next handler, then backAction or onKey, and a command that remains goes to
 * filterCommand; other events take the base class's path.
 */
#include "app/data/transfer/TransferDialogC.h"

#include "app/framework/DevFacade.h"
#include "app/framework/EventC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/services/USBXFoundDlgC.h"

TransferDialogC::TransferDialogC(std::int16_t dialogId) : UserDialogAdgC(dialogId) {}

void TransferDialogC::replace(CommandC*& command, CommandC* with)
{
    // The pending command is freed first, so the replacement must be a different object or null.
    delete command;
    command = with;
}

void TransferDialogC::handleEvent(EventC* event, CommandC*& command)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    if (key == nullptr)
    {
        UserDialogAdgC::handleEvent(event, command);
        return;
    }
    if (EventHandlerC* next = getNextHandler())
        next->handleEvent(event, command);
    if (key->getKeyCode() == KEY_ESC)
        replace(command, backAction());
    else
        onKey(key->getKeyCode(), command);
    if (command == nullptr)
        return;
    if (command->getTarget() == nullptr)
        command->setTarget(this);
    filterCommand(command);
}

bool TransferDialogC::waitForStick()
{
    // Zero means the folder is there. Answer 1 looks again, 0 gives up, and another answer returns
    // true with the folder still missing.
    while (devHasExtMemFolder() != 0)
    {
        USBXFoundDlgC box;
        const int answer = box.run();
        if (answer == 0)
            return false;
        if (answer != 1)
            return true;
    }
    return true;
}

void TransferDialogC::ensureFolder(const std::u16string& path)
{
    if (devFileExistExInf(path.c_str()) != 0)
        devMakeDir(path.c_str());
}

std::u16string TransferDialogC::exportRoot()
{
    const char16_t* root = devGetRemovableMemoryPath();
    return root != nullptr ? std::u16string(root) : std::u16string();
}
