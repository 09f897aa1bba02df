/*
 * Puts a PIN entry in front of the tolerance dialog, or opens that dialog directly when the PIN
 * state is off. start() makes this choice only while the stack is empty, so a restart resumes the
 * dialog already there. filterCommand() picks out the entry's answers: acceptance swaps the
 * dialogs, escape ends the application, and other answers leave the entry up.
 */
#include "app/settings/MenuToolsMiningPinApplC.h"

#include "app/framework/AdgetC.h"
#include "app/framework/ApplCmdC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/UserDlgCmdC.h"
#include "app/settings/MnuUgtTolerancePinDlgC.h"
#include "app/services/StartupPin.h"
#include "app/settings/UgtTolerancePinDlgC.h"

MenuToolsMiningPinApplC::MenuToolsMiningPinApplC() = default;

MenuToolsMiningPinApplC::~MenuToolsMiningPinApplC()
{
    while (getTopDialog() != nullptr)
        delete popDialog();
}

bool MenuToolsMiningPinApplC::start()
{
    if (getTopDialog() == nullptr)
    {
        DialogAdgC* first = nullptr;
        if (readTolerancePinState() == PIN_STATE_OFF)
            first = new MnuUgtTolerancePinDlgC();
        else
            first = new UgtTolerancePinDlgC(0);
        // A dialog the stack refuses still belongs to this method.
        if (!pushDialog(first))
        {
            delete first;
            return false;
        }
    }
    if (UserApplicationC::start())
        return true;
    // A dialog left on the stack would make the next start skip the PIN state check.
    delete popDialog();
    return false;
}

bool MenuToolsMiningPinApplC::stop()
{
    return UserApplicationC::stop();
}

void MenuToolsMiningPinApplC::filterCommand(CommandC*& command)
{
    const AdgetC* target = command != nullptr ? toAdget(command->getTarget()) : nullptr;
    if (command == nullptr || command->getKind() != CMD_KIND_USER_DLG || target == nullptr ||
        target->getId() != UgtTolerancePinDlgC::DIALOG_ID)
    {
        UserApplicationC::filterCommand(command);
        return;
    }
    // Read first, because the command is deleted next.
    const std::int32_t action = static_cast<const UserDlgCmdC*>(command)->getDialogValue();
    delete command;
    command = nullptr;
    if (action == UgtTolerancePinDlgC::ACTION_ACCEPTED)
    {
        auto* settings = new MnuUgtTolerancePinDlgC();
        delete replaceTopDialog(settings);
        command = new NopCmdC();
        return;
    }
    if (action == CheckBaseDlgC::ACTION_ESCAPE)
    {
        auto* end = new ApplCmdC();
        end->setOperation(nullptr, APPL_OP_END);
        command = end;
        return;
    }
    // A lock leaves the entry showing it.
    command = new NopCmdC();
}
