#include "app/services/MnuPowerOffDlgC.h"

#include "app/framework/DevFacade.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/services/ErrorMsgBoxTable.h"

namespace
{
UserCmdC g_mnuPowerOffCommand(CMD_KIND_USER, 0);
} // namespace

UserCmdC& MnuPowerOffDlgC::sharedPowerOffCommand()
{
    return g_mnuPowerOffCommand;
}

MnuPowerOffDlgC::MnuPowerOffDlgC() : TableMsgBoxC(errorMsgBoxTable().get(21500))
{
    getSoftkeys().addSoftkey(KEEP_ON_SOFTKEY, &g_mnuPowerOffCommand);
    getSoftkeys().addSoftkey(POWER_OFF_SOFTKEY, &g_mnuPowerOffCommand);
}

MnuPowerOffDlgC::~MnuPowerOffDlgC() = default;

void MnuPowerOffDlgC::handleEvent(EventC* event, CommandC*& command)
{
    // F4 switches off before the bar sees it, whatever the bar shows there.
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    if (key != nullptr && command == nullptr && key->getKeyCode() == KEY_SOFT4)
    {
        devPowerOffInf();
        command = new NopCmdC();
        command->setTarget(this);
        return;
    }
    TableMsgBoxC::handleEvent(event, command);
}

void MnuPowerOffDlgC::filterCommand(CommandC*& command)
{
    if (command != nullptr && command->getKind() == CMD_KIND_USER && command->getTarget() == &getSoftkeys())
    {
        const std::int16_t pressed = getSoftkeys().getPressedSoftkey();
        if (pressed == POWER_OFF_SOFTKEY)
        {
            devPowerOffInf();
            return;
        }
        if (pressed == KEEP_ON_SOFTKEY)
        {
            setAnswer(0);
            closeWithCommand(command);
            return;
        }
    }
    TableMsgBoxC::filterCommand(command);
}

void MnuPowerOffDlgC::onKey(EventC* event, CommandC*& command)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    if (command != nullptr)
        return;
    if (key != nullptr && key->getKeyCode() == KEY_ESC)
    {
        setAnswer(0);
        closeWithCommand(command);
        return;
    }
    command = new NopCmdC();
}

void MnuPowerOffDlgC::onSoftkeyCommand(CommandC*& command)
{
    if (command != nullptr && command->getTarget() == &getSoftkeys() &&
        getSoftkeys().getPressedSoftkey() == POWER_OFF_SOFTKEY)
        devPowerOffInf();
    TableMsgBoxC::onSoftkeyCommand(command);
}
