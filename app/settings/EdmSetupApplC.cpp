/*
 * Runs the EDM settings as an application with a stack of dialogs that work on one shared m_data.
 * Starting loads the data and opens the signal dialog, the settings, or the PIN entry in front of
 * them. Commands pass through filterCommand, which turns the PIN dialog's report into the settings
 * dialog or the end, and saves before an application command goes on. Leaving by escape marks the
 * data as discarded first, so that this save writes nothing.
 */
#include "app/settings/EdmSetupApplC.h"

#include "app/framework/AdgetC.h"
#include "app/framework/ApplCmdC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/UserDlgCmdC.h"
#include "app/services/MeasuredValues.h"
#include "app/settings/EsuSaveDlgC.h"
#include "app/settings/EsuSetDlgC.h"
#include "app/settings/EsuSignalDlgC.h"
#include "app/settings/EsuTermDlgC.h"
#include "app/services/StartupPin.h"
#include "app/settings/UgtTolerancePinDlgC.h"

EdmSetupApplC::EdmSetupApplC(std::uint8_t programCode, std::int32_t mode) : m_data(), m_mode(mode), m_icons()
{
    // The previous state is kept in m_icons for the destructor to restore.
    hideStatusIcons(m_icons, true);
    m_data.setProgramCode(programCode);
}

EdmSetupApplC::~EdmSetupApplC()
{
    // The dialogs hold references to m_data, so they must go before the members are destroyed.
    while (getTopDialog() != nullptr)
        delete popDialog();
    restoreStatusIcons(m_icons);
}

void EdmSetupApplC::setReflectorHeightSync(bool on)
{
    m_data.setSyncReflectorHeights(on);
}

bool EdmSetupApplC::start()
{
    // With a dialog still on the stack the data is not loaded again, so edits in progress are
    // kept.
    if (getTopDialog() == nullptr)
    {
        clearDistanceMeasurement();
        m_data.load();
        DialogAdgC* first = nullptr;
        if (m_mode == 0)
        {
            // A locked PIN shows its lock in the entry dialog.
            if (readTolerancePinState() != PIN_STATE_OFF)
                first = new UgtTolerancePinDlgC(0);
            else
                first = new EsuSetDlgC(m_data);
        }
        else if (m_mode == 1)
        {
            first = new EsuSignalDlgC(m_data, 1);
        }
        // A mode other than 0 or 1 leaves first null and the start fails. A dialog that could not
        // be pushed is still owned here, hence the delete.
        if (first == nullptr || !pushDialog(first))
        {
            delete first;
            return false;
        }
    }
    if (UserApplicationC::start())
        return true;
    // A failed start leaves no dialog behind, so the next attempt loads the data afresh.
    while (getTopDialog() != nullptr)
        delete popDialog();
    return false;
}

bool EdmSetupApplC::stop()
{
    const bool stopped = UserApplicationC::stop();
    while (getTopDialog() != nullptr)
        delete popDialog();
    return stopped;
}

void EdmSetupApplC::onEscape(CommandC*& command)
{
    if (m_data.isChanged())
    {
        EsuTermDlgC box;
        // Only the answer 1 leaves; any other keeps the application and its changes.
        if (box.run() != 1)
        {
            command = new NopCmdC();
            return;
        }
    }
    // The laser pointer and guide light go back to their loaded values here, even when nothing
    // counts as changed, because save will not write them.
    const EsuDataC::ValuesT& loaded = m_data.loaded();
    devSetStatus(EsuDataC::ST_LASER, loaded.laserPointer);
    devSetStatus(EsuDataC::ST_GUIDE_LIGHT, loaded.guideLight);
    // Must be set before the end command is filtered, since filterCommand calls save for it.
    m_data.setDiscard(true);
    auto* end = new ApplCmdC();
    end->setOperation(nullptr, APPL_OP_END);
    command = end;
}

void EdmSetupApplC::handleEvent(EventC* event, CommandC*& command)
{
    // The dialogs see the key first; escape counts here only if it produced no command.
    UserApplicationC::handleEvent(event, command);
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    if (key != nullptr && command == nullptr && key->getKeyCode() == KEY_ESC)
    {
        onEscape(command);
        // The command was made after the base class had finished, so it is sent through the filter
        // explicitly.
        filterCommand(command);
    }
}

void EdmSetupApplC::save()
{
    if (!m_data.isChanged() || m_data.isDiscarded())
        return;
    {
        // The box lives only in this block and is gone before the settings are applied.
        EsuSaveDlgC box;
        box.run();
    }
    m_data.apply();
    m_data.recordCorrections();
}

void EdmSetupApplC::filterCommand(CommandC*& command)
{
    const AdgetC* target = command != nullptr ? toAdget(command->getTarget()) : nullptr;
    if (command != nullptr && command->getKind() == CMD_KIND_USER_DLG && target != nullptr &&
        target->getId() == UgtTolerancePinDlgC::DIALOG_ID)
    {
        // Read before the command is deleted below.
        const std::int32_t action = static_cast<const UserDlgCmdC*>(command)->getDialogValue();
        if (action == UgtTolerancePinDlgC::ACTION_ACCEPTED)
        {
            // The command's target is the PIN dialog, so the command is replaced before that
            // dialog is deleted.
            delete command;
            command = new NopCmdC();
            // The call hands back the dialog it took off the stack, which is deleted here.
            delete replaceTopDialog(new EsuSetDlgC(m_data));
            return;
        }
        if (action == CheckBaseDlgC::ACTION_ESCAPE)
        {
            delete command;
            auto* end = new ApplCmdC();
            end->setOperation(nullptr, APPL_OP_END);
            // Runs on to the test below as an application command; a lock report passes to the
            // base class unchanged.
            command = end;
        }
    }
    if (toApplCmd(command) != nullptr)
        save();
    UserApplicationC::filterCommand(command);
}
