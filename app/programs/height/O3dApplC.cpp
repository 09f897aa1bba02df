/*
 * Runs the offset entry as an application around one dialog. start() builds and pushes the dialog,
 * filterCommand() claims dialog commands for this application or turns a certain close into the
 * application's end, and stop() takes the dialog down. Dialogs on the stack are owned here:
 * whatever is popped is deleted.
 */
#include "app/programs/height/O3dApplC.h"

#include "app/framework/AdgetC.h"
#include "app/framework/ApplCmdC.h"
#include "app/framework/DialogAdgC.h"
#include "app/framework/DlgCmdC.h"
#include "app/programs/height/O3dEntryDlgC.h"

O3dApplC::O3dApplC() = default;

O3dApplC::~O3dApplC()
{
    while (getTopDialog() != nullptr)
        delete popDialog();
}

void O3dApplC::handleEvent(EventC* event, CommandC*& command)
{
    UserApplicationC::handleEvent(event, command);
}

void O3dApplC::filterCommand(CommandC*& command)
{
    DlgCmdC* dialogCommand = DlgCmdC::fromCommand(command);
    if (dialogCommand == nullptr)
    {
        UserApplicationC::filterCommand(command);
        return;
    }
    const auto* target = dynamic_cast<const AdgetC*>(command->getTarget());
    if (target != nullptr && target->getId() == CLOSING_TARGET && dialogCommand->getOperation() == DLG_OP_CLOSE)
    {
        delete command;
        auto* end = new ApplCmdC();
        end->setOperation(nullptr, APPL_OP_END);
        command = end;
        return;
    }
    // An executor that is already set stays; only an unclaimed command is given to this
    // application.
    if (dialogCommand->getExecutor() == nullptr)
        dialogCommand->setExecutor(this);
}

bool O3dApplC::start()
{
    auto* dialog = new O3dEntryDlgC();
    if (!pushDialog(dialog))
        delete dialog;
    // A refused dialog was deleted above, so an empty stack means there is nothing to show.
    if (getTopDialog() == nullptr)
        return false;
    if (ApplicationC::start())
        return true;
    // The base did not start, so the dialog pushed above is removed again.
    delete popDialog();
    return false;
}

bool O3dApplC::stop()
{
    // The base stops while the dialog still exists; it is deleted only afterwards.
    const bool stopped = UserApplicationC::stop();
    if (getTopDialog() != nullptr)
        delete popDialog();
    return stopped;
}

bool O3dApplC::isTopDialogUsable() const
{
    return ApplicationC::isTopDialogUsable();
}
