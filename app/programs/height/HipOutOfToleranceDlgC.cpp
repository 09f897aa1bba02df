/*
 * Shows the rod's tolerance beside the spacing difference of the application's computation and
 * turns the user's choice into a dialog answer. The fields are given the addresses of two members,
 * which activate fills before the base class activates the dialog. A softkey press reaches
 * filterCommand as the dialog's own user command and leaves it as VALUE_GO_ON or VALUE_BACK, while
 * handleEvent stops KEY_SYSTEM before the base class sees it.
 */
#include "app/programs/height/HipOutOfToleranceDlgC.h"

#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/UserDlgCmdC.h"
#include "app/programs/height/HiddenPointApplC.h"
#include "app/programs/height/HipRodSettingsT.h"
#include "platform/CoreTypes.h"

HipOutOfToleranceDlgC::HipOutOfToleranceDlgC(HiddenPointApplC& application)
    : UserDialogAdgC(DIALOG_ID), m_app(application), m_command(CMD_KIND_USER, static_cast<std::uint16_t>(DIALOG_ID)),
      m_tolerance(INVALID_DOUBLE), m_difference(INVALID_DOUBLE)
{
    m_toleranceField = new DistanceAdgC(TOLERANCE, &m_tolerance, nullptr, 0, INVALID_DOUBLE);
    m_differenceField = new DistanceAdgC(DIFFERENCE, &m_difference, nullptr, 0, INVALID_DOUBLE);
    m_softkeys = new SoftkeysAdgC(SOFTKEY_BAR);
    for (const std::int16_t key : {KEY_ACCEPT, KEY_REJECT})
        m_softkeys->addSoftkey(key, &m_command);
}

HipOutOfToleranceDlgC::~HipOutOfToleranceDlgC()
{
    // The dialog is hidden while its fields still exist; they are then deleted in reverse order of
    // creation.
    hide();
    delete m_softkeys;
    delete m_differenceField;
    delete m_toleranceField;
}

bool HipOutOfToleranceDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && m_toleranceField->isUsable() && m_differenceField->isUsable() &&
           m_softkeys->isUsable();
}

void HipOutOfToleranceDlgC::activate()
{
    // The record starts as INVALID_DOUBLE, so an unreadable system value 76 leaves the tolerance
    // invalid rather than stale.
    HipRodSettingsT rod;
    readRodSettings(rod);
    m_tolerance = rod.tolerance;
    m_difference = m_app.getCalc().getSpacingDifference();
    UserDialogAdgC::activate();
}

void HipOutOfToleranceDlgC::deactivate()
{
    UserDialogAdgC::deactivate();
}

void HipOutOfToleranceDlgC::handleEvent(EventC* event, CommandC*& command)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    if (key != nullptr && key->getKeyCode() == KEY_SYSTEM)
    {
        // No function-key menu over a result that is not taken yet.
        devBeepAlarm();
        command = new NopCmdC();
        command->setTarget(this);
        return;
    }
    UserDialogAdgC::handleEvent(event, command);
}

void HipOutOfToleranceDlgC::filterCommand(CommandC*& command)
{
    if (command == nullptr || command->getKind() != CMD_KIND_USER || command->getValue() != DIALOG_ID)
    {
        UserDialogAdgC::filterCommand(command);
        return;
    }
    const EventHandlerC* from = command->getTarget();
    // The command's target names the adget that sent it, so it must be read before the command is
    // deleted.
    const std::int16_t pressed = from == m_softkeys ? m_softkeys->getPressedSoftkey() : 0;
    delete command;
    command = nullptr;
    if (pressed == KEY_ACCEPT || pressed == KEY_REJECT)
    {
        command = new UserDlgCmdC(0, pressed == KEY_ACCEPT ? HiddenPointApplC::VALUE_GO_ON : HiddenPointApplC::VALUE_BACK);
        command->setTarget(this);
        return;
    }
    // A command of this dialog that came from neither key is used up here, and the caller still
    // gets a command object.
    command = new NopCmdC();
}
