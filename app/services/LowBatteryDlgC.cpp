/*
 * Shows the low-battery box and calls devPowerOffInf when its softkey or F4 is used. F4 is caught
 * in handleEvent before the base class sees it; the softkey arrives as a command in filterCommand
 * or onSoftkeyCommand.
 */
#include "app/services/LowBatteryDlgC.h"

#include "app/framework/DevFacade.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/services/ErrorMsgBoxTable.h"

namespace
{
// Shared by all instances of the box, so it must outlive each of them.
UserCmdC g_lowBatteryPowerOffCommand(CMD_KIND_USER, 0);
} // namespace

UserCmdC& LowBatteryDlgC::sharedPowerOffCommand()
{
    return g_lowBatteryPowerOffCommand;
}

LowBatteryDlgC::LowBatteryDlgC() : TableMsgBoxC(errorMsgBoxTable().get(22210))
{
    getSoftkeys().addSoftkey(POWER_OFF_SOFTKEY, &g_lowBatteryPowerOffCommand);
}

LowBatteryDlgC::~LowBatteryDlgC() = default;

void LowBatteryDlgC::handleEvent(EventC* event, CommandC*& command)
{
    // F4 switches off before the bar sees it, whatever the bar shows there.
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    if (key != nullptr && command == nullptr && key->getKeyCode() == KEY_SOFT4)
    {
        // An existing command blocks this path. The NopCmdC marks the key as used, and the early
        // return keeps the bar from answering it too.
        devPowerOffInf();
        command = new NopCmdC();
        command->setTarget(this);
        return;
    }
    TableMsgBoxC::handleEvent(event, command);
}

void LowBatteryDlgC::filterCommand(CommandC*& command)
{
    if (command != nullptr && command->getKind() == CMD_KIND_USER && command->getTarget() == &getSoftkeys() &&
        getSoftkeys().getPressedSoftkey() == POWER_OFF_SOFTKEY)
    {
        devPowerOffInf();
        return;
    }
    TableMsgBoxC::filterCommand(command);
}

void LowBatteryDlgC::onKey(EventC*, CommandC*& command)
{
    // Fills in a command only where none exists, so an earlier one is neither lost nor leaked.
    if (command == nullptr)
        command = new NopCmdC();
}

void LowBatteryDlgC::onSoftkeyCommand(CommandC*& command)
{
    if (command != nullptr && command->getTarget() == &getSoftkeys() &&
        getSoftkeys().getPressedSoftkey() == POWER_OFF_SOFTKEY)
        devPowerOffInf();
    TableMsgBoxC::onSoftkeyCommand(command);
}
