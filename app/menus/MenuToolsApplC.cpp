/*
 * Runs the tools menu and acts on the result of its PIN dialog. Commands pass through
 * filterCommand: an accepted PIN swaps the PIN dialog for the PIN settings, giving up ends the
 * application, and anything else goes to the base class. The shared token is taken before the
 * dialog starts.
 */
#include "app/menus/MenuToolsApplC.h"

#include "app/framework/AdgetC.h"
#include "app/framework/ApplCmdC.h"
#include "app/framework/DialogAdgC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/SettingsServicesIC.h"
#include "app/framework/UserDlgCmdC.h"
#include "app/menus/MenuSupport.h"
#include "app/menus/MnuToolsDlgC.h"
#include "app/services/SharedToken.h"

MenuToolsApplC::MenuToolsApplC() = default;

MenuToolsApplC::~MenuToolsApplC() = default;

bool MenuToolsApplC::start()
{
    acquireSharedToken();
    // A dialog left on the stack (a start that failed before) is kept.
    DialogAdgC* dialog = getTopDialog() == nullptr ? new MnuToolsDlgC() : nullptr;
    return startWithParked(dialog);
}

bool MenuToolsApplC::stop()
{
    releaseSharedToken();
    if (!UserApplicationC::stop())
        return false;
    while (getTopDialog() != nullptr)
        delete popDialog();
    return true;
}

void MenuToolsApplC::filterCommand(CommandC*& command)
{
    const AdgetC* target = command != nullptr ? toAdget(command->getTarget()) : nullptr;
    // The target is tested for null before its id is read, and the kind check is what makes the
    // cast to UserDlgCmdC below valid.
    if (command == nullptr || command->getKind() != CMD_KIND_USER_DLG || target == nullptr ||
        target->getId() != PIN_DIALOG)
    {
        UserApplicationC::filterCommand(command);
        return;
    }
    const std::int32_t value = static_cast<const UserDlgCmdC*>(command)->getDialogValue();
    if (value == PIN_ACCEPTED)
    {
        // The value has been read by now, so the command can go before the PIN dialog is taken off
        // the stack and deleted.
        delete command;
        command = new NopCmdC();
        delete popDialog();
        SettingsServicesIC* settings = SettingsServicesIC::instance();
        DialogAdgC* pinSettings = settings != nullptr ? settings->createSystemPinDialog() : nullptr;
        if (pinSettings == nullptr)
        {
            showNotAvailableBox(MnuToolsDlgC::PIN_NAME);
            // If the PIN dialog was the last one, a fresh tools dialog keeps the application from
            // standing without any dialog.
            if (getTopDialog() == nullptr)
            {
                auto* tools = new MnuToolsDlgC();
                if (!pushDialog(tools))
                    delete tools;
            }
        }
        else if (!pushDialog(pinSettings))
        {
            // A dialog that could not be pushed still belongs to this method.
            delete pinSettings;
        }
        return;
    }
    if (value == PIN_GIVEN_UP)
    {
        delete command;
        auto* end = new ApplCmdC();
        end->setOperation(nullptr, APPL_OP_END);
        command = end;
        return;
    }
    UserApplicationC::filterCommand(command);
}
