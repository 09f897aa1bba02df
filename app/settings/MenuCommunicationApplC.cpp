/*
 * Runs the communication settings behind an optional PIN dialog, with the status icons hidden from
 * construction to destruction. start() picks the first dialog by the PIN state; filterCommand()
 * watches for the PIN dialog's answer and either swaps in the settings or ends the application.
 * handleEvent() lets the base class work first and then replaces the command that a refused key
 * produced.
 */
#include "app/settings/MenuCommunicationApplC.h"

#include "app/framework/AdgetC.h"
#include "app/framework/ApplCmdC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/UserDlgCmdC.h"
#include "app/settings/MnuComDlgC.h"
#include "app/services/SettingsCacheC.h"
#include "app/services/StartupPin.h"
#include "app/settings/UgtTolerancePinDlgC.h"

MenuCommunicationApplC::MenuCommunicationApplC() : m_cache(SettingsCacheC::instance()), m_icons()
{
    hideStatusIcons(m_icons, true);
}

MenuCommunicationApplC::~MenuCommunicationApplC()
{
    while (getTopDialog() != nullptr)
        delete popDialog();
    restoreStatusIcons(m_icons);
}

bool MenuCommunicationApplC::start()
{
    if (getTopDialog() == nullptr)
    {
        // A locked PIN shows its lock in the entry dialog.
        DialogAdgC* first = nullptr;
        if (readTolerancePinState() != PIN_STATE_OFF)
            first = new UgtTolerancePinDlgC(0);
        else
            first = new MnuComDlgC(m_cache);
        if (!pushDialog(first))
        {
            delete first;
            return false;
        }
    }
    if (UserApplicationC::start())
        return true;
    // A failed start leaves no dialog behind, so the next one reads the PIN state again.
    while (getTopDialog() != nullptr)
        delete popDialog();
    return false;
}

bool MenuCommunicationApplC::stop()
{
    const bool stopped = UserApplicationC::stop();
    while (getTopDialog() != nullptr)
        delete popDialog();
    return stopped;
}

void MenuCommunicationApplC::handleEvent(EventC* event, CommandC*& command)
{
    UserApplicationC::handleEvent(event, command);
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    if (key == nullptr || command == nullptr)
        return;
    const std::int32_t code = key->getKeyCode();
    if (code == KEY_TRIGGER_2 || code == KEY_TRIGGER_1 || code == KEY_SYSTEM)
    {
        delete command;
        command = new NopCmdC();
        devBeepAlarm();
    }
}

void MenuCommunicationApplC::filterCommand(CommandC*& command)
{
    const AdgetC* target = command != nullptr ? toAdget(command->getTarget()) : nullptr;
    // The kind is checked before the cast to UserDlgCmdC below, and the id of the sending dialog
    // keeps the answers of other dialogs out of this branch.
    if (command != nullptr && command->getKind() == CMD_KIND_USER_DLG && target != nullptr &&
        target->getId() == UgtTolerancePinDlgC::DIALOG_ID)
    {
        const std::int32_t action = static_cast<const UserDlgCmdC*>(command)->getDialogValue();
        if (action == UgtTolerancePinDlgC::ACTION_ACCEPTED)
        {
            delete command;
            command = new NopCmdC();
            // replaceTopDialog() hands back the PIN dialog, which is deleted here. The answer is
            // used up, so the base class does not see it, whereas the end command below is passed
            // on to it.
            delete replaceTopDialog(new MnuComDlgC(m_cache));
            return;
        }
        if (action == CheckBaseDlgC::ACTION_ESCAPE)
        {
            delete command;
            auto* end = new ApplCmdC();
            end->setOperation(nullptr, APPL_OP_END);
            command = end;
        }
    }
    UserApplicationC::filterCommand(command);
}
