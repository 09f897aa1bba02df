/*
 * Drives the hidden point program as a state machine with one dialog per state. start shows the
 * first dialog; a dialog's answer reaches onDialogCommand through filterCommand, which turns
 * dialog id and answer value into the next state. switchDialog alone creates the dialogs, and
 * m_current and m_kept own them, while the stack merely shows them. A normal run goes from the
 * first reflector to the second, then by tolerance to the result or the warning, and back to the
 * first with the measurements reset.
 */
#include "app/programs/height/HiddenPointApplC.h"

#include "app/framework/DevFacade.h"
#include "app/framework/DialogAdgC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/SettingsServicesIC.h"
#include "app/framework/UserDlgCmdC.h"
#include "app/menus/MenuSupport.h"
#include "app/programs/height/HipMeasDlgC.h"
#include "app/programs/height/HipOutOfToleranceDlgC.h"
#include "app/programs/height/HipResultDlgC.h"
#include "app/programs/height/HipSetRodDlgC.h"
#include "app/programs/height/SureToTermDataLostDlgC.h"
#include "app/services/CurrentJob.h"
#include "app/services/MeasuredValues.h"

namespace
{
constexpr unsigned short HIPAPPL_TRACKING = 167;

bool hipApplTopIs(const ApplicationC& application, std::int16_t id)
{
    return application.getTopDialog() != nullptr && application.getTopDialog()->getId() == id;
}
} // namespace

HiddenPointApplC::HiddenPointApplC(std::int32_t startFlag)
    : m_startFlag(startFlag), m_state(STATE_NONE), m_current(nullptr), m_kept(nullptr), m_returnState(STATE_FIRST)
{
    // Kept as a pattern: exitProgram hands out clones, so the member stays with the application.
    m_endCommand.setOperation(this, APPL_OP_END);
    m_endCommand.setTarget(this);
    clearDistanceMeasurement();
    m_calc.reset();
    clearDistanceMeasurement();
    ensureJobOpen(PROGRAM_CODE);
}

HiddenPointApplC::~HiddenPointApplC()
{
    // The current dialog may still lie on the stack: taken off first, so
    // that it goes once.
    while (getTopDialog() != nullptr)
    {
        DialogAdgC* top = popDialog();
        // The two owned dialogs are skipped here because they are deleted below, whether or not
        // they were on the stack.
        if (top != m_current && top != m_kept)
            delete top;
    }
    delete m_current;
    m_current = nullptr;
    delete m_kept;
    m_kept = nullptr;
    clearDistanceMeasurement();
}

bool HiddenPointApplC::start()
{
    devMeasAngle();
    // Nothing exists on the very first start. After parking, the dialog still exists but is off
    // the stack, so it is pushed again; holdsDialog prevents a second push after switchDialog.
    if (m_current == nullptr)
        switchDialog(STATE_FIRST);
    if (m_current != nullptr && !holdsDialog(m_current))
        pushDialog(m_current);
    ApplicationC::start();
    return true;
}

// Ended and parked differ: after STATE_ENDED the dialogs are destroyed, otherwise the current one
// is taken off the stack and kept for the next start.
bool HiddenPointApplC::stop()
{
    const bool stopped = UserApplicationC::stop();
    if (m_state == STATE_ENDED)
    {
        // The current dialog may lie under others: each goes once (the kept
        // one is the destructor's).
        while (DialogAdgC* top = popDialog())
        {
            if (top != m_current && top != m_kept)
                delete top;
        }
        delete m_current;
        m_current = nullptr;
        return stopped;
    }
    if (hipApplTopIs(*this, FNC_DIALOG))
        delete popDialog();
    // Parked: the next start shows it again.
    if (m_current != nullptr && getTopDialog() == m_current)
        popDialog();
    return stopped;
}

bool HiddenPointApplC::topDialogCanShow() const
{
    return isTopDialogUsable();
}

// Deletes the dialog being left, so callers must be done with it, and with commands that point at
// it, before the call.
void HiddenPointApplC::switchDialog(std::int32_t state)
{
    // The function-key menu goes first; then the dialog of the old state,
    // kept only from the first reflector to the rod settings.
    if (hipApplTopIs(*this, FNC_DIALOG))
        delete popDialog();
    // Relies on the order of the states from STATE_FIRST to STATE_ROD; outside that range there is
    // no old dialog to remove.
    if (m_state >= STATE_FIRST && m_state <= STATE_ROD)
    {
        // Off the stack before it is deleted, so the stack keeps no dangling pointer.
        if (m_current != nullptr && getTopDialog() == m_current)
            popDialog();
        if (m_state == STATE_FIRST && state == STATE_ROD)
        {
            delete m_kept;
            m_kept = m_current;
        }
        else
        {
            delete m_current;
        }
        m_current = nullptr;
    }
    m_state = state;
    switch (state)
    {
    case STATE_FIRST:
        // Coming back from the rod settings, the kept dialog returns with the contents it had.
        if (m_kept != nullptr)
        {
            m_current = m_kept;
            m_kept = nullptr;
        }
        else
        {
            m_current = new HipMeasDlgC(HipMeasDlgC::FIRST_DIALOG, *this);
        }
        break;
    case STATE_SECOND:
        m_current = new HipMeasDlgC(HipMeasDlgC::SECOND_DIALOG, *this);
        break;
    case STATE_OUT_OF_TOLERANCE:
        m_current = new HipOutOfToleranceDlgC(*this);
        break;
    case STATE_RESULT:
        m_current = new HipResultDlgC(*this);
        break;
    case STATE_ROD:
        m_current = new HipSetRodDlgC(*this);
        break;
    case STATE_ENDED:
        // The distance is cleared at the end unless status 167 reports otherwise than 0.
        if (devGetStatusOr(HIPAPPL_TRACKING, 0) == 0)
            clearDistanceMeasurement();
        return;
    default:
        return;
    }
    // After a failed push m_current is null, and the next start begins again with the first
    // dialog.
    if (!pushDialog(m_current))
    {
        delete m_current;
        m_current = nullptr;
    }
}

// Ends at once when no question is wanted or the state holds nothing to lose. In the rod settings
// a yes leads back to m_returnState instead of ending the program.
void HiddenPointApplC::exitProgram(CommandC*& command, bool confirm)
{
    delete command;
    command = nullptr;
    if (!confirm || m_state == STATE_NONE || m_state == STATE_FIRST || m_state == STATE_ENDED)
    {
        switchDialog(STATE_ENDED);
        command = m_endCommand.clone();
        return;
    }
    int answer = 0;
    {
        // The block destroys the box before a dialog is switched.
        SureToTermDataLostDlgC box;
        answer = box.run();
    }
    if (m_state == STATE_ROD)
    {
        // The rod settings are left unsaved; the program stays.
        if (answer == 1)
            switchDialog(m_returnState);
        command = new NopCmdC();
        return;
    }
    if (answer == 1)
    {
        switchDialog(STATE_ENDED);
        command = m_endCommand.clone();
        return;
    }
    command = new NopCmdC();
}

void HiddenPointApplC::resetMeasurements()
{
    clearDistanceMeasurement();
    m_calc.reset();
}

void HiddenPointApplC::handleEvent(EventC* event, CommandC*& command)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    if (key == nullptr)
    {
        UserApplicationC::handleEvent(event, command);
        return;
    }
    // The dialogs see a key first; escape leaves the program only if none of them produced a
    // command.
    if (EventHandlerC* next = getNextHandler())
        next->handleEvent(event, command);
    if (command == nullptr && key->getKeyCode() == KEY_ESC)
        exitProgram(command, true);
    if (command != nullptr && command->getTarget() == nullptr)
        command->setTarget(this);
    filterCommand(command);
}

void HiddenPointApplC::filterCommand(CommandC*& command)
{
    if (command == nullptr)
        return;
    // Answers are accepted from the two owned dialogs alone. Plain user commands pass through
    // untouched, and the remaining kinds go to the base class.
    if (command->getKind() == CMD_KIND_USER_DLG && command->getTarget() != nullptr &&
        (command->getTarget() == m_current || command->getTarget() == m_kept))
        onDialogCommand(command);
    else if (command->getKind() != CMD_KIND_USER)
        UserApplicationC::filterCommand(command);
}

void HiddenPointApplC::onDialogCommand(CommandC*& command)
{
    const auto* dialog = dynamic_cast<const DialogAdgC*>(command->getTarget());
    const auto* answer = dynamic_cast<const UserDlgCmdC*>(command);
    // Id and value are copied out now, because the cases below destroy the command and often the
    // dialog too.
    const std::int16_t from = dialog != nullptr ? dialog->getId() : 0;
    const std::int32_t value = answer != nullptr ? answer->getDialogValue() : 0;
    auto replaceByNop = [&command] {
        delete command;
        command = new NopCmdC();
    };
    switch (from)
    {
    case HipMeasDlgC::FIRST_DIALOG:
        if (value == VALUE_SETTINGS)
        {
            // The command goes before the switch, as its target is the dialog about to be left.
            replaceByNop();
            m_returnState = STATE_FIRST;
            switchDialog(STATE_ROD);
        }
        else if (value == VALUE_BACK || value == VALUE_END)
        {
            exitProgram(command, true);
        }
        else if (value == VALUE_GO_ON)
        {
            replaceByNop();
            switchDialog(STATE_SECOND);
        }
        return;
    case HipMeasDlgC::SECOND_DIALOG:
        if (value == VALUE_SETTINGS)
        {
            delete command;
            SettingsServicesIC* settings = SettingsServicesIC::instance();
            command = startOrNotAvailable(
                settings != nullptr ? settings->createEdmSetupAppl(PROGRAM_CODE, 0) : nullptr,
                HipMeasDlgC::KEY_SETTINGS);
        }
        else if (value == VALUE_BACK)
        {
            replaceByNop();
            // Going back discards both reflectors, so the next pass starts from an empty
            // calculation.
            resetMeasurements();
            switchDialog(STATE_FIRST);
        }
        else if (value == VALUE_GO_ON)
        {
            replaceByNop();
            // Two measured reflectors within tolerance lead straight to the result; otherwise the
            // user decides in the warning dialog.
            switchDialog(m_calc.isWithinTolerance() ? STATE_RESULT : STATE_OUT_OF_TOLERANCE);
        }
        else if (value == VALUE_END)
        {
            exitProgram(command, true);
        }
        return;
    case HipResultDlgC::DIALOG_ID:
        if (value == VALUE_GO_ON)
        {
            replaceByNop();
            resetMeasurements();
            switchDialog(STATE_FIRST);
        }
        else if (value == VALUE_END)
        {
            // The result is the end of a run, so leaving from here asks no question.
            exitProgram(command, false);
        }
        return;
    case HipOutOfToleranceDlgC::DIALOG_ID:
        if (value == VALUE_BACK)
        {
            replaceByNop();
            resetMeasurements();
            switchDialog(STATE_FIRST);
        }
        else if (value == VALUE_GO_ON)
        {
            replaceByNop();
            // The user accepts the deviation, and the result is shown from the same measurements.
            switchDialog(STATE_RESULT);
        }
        else if (value == VALUE_END)
        {
            exitProgram(command, true);
        }
        return;
    case HipSetRodDlgC::DIALOG_ID:
        if (value == VALUE_SETTINGS)
        {
            replaceByNop();
            // Takes the kept first dialog back up instead of building a new one.
            switchDialog(STATE_FIRST);
        }
        else if (value == VALUE_END)
        {
            exitProgram(command, true);
        }
        return;
    default:
        return;
    }
}
