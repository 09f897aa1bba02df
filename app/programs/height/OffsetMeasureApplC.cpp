/*
 * Runs the cylinder offset as a small state machine of two dialogs, measuring and results, with
 * m_kind as the state. A key goes to the dialog first; the command that comes back passes through
 * filterCommand, where the dialog's id and value choose the next kind and switchTo swaps the
 * dialogs. m_current is owned here whether or not it is stacked, so code that deletes dialogs must
 * take care to delete it once.
 */
#include "app/programs/height/OffsetMeasureApplC.h"

#include "app/framework/ApplCmdC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DialogAdgC.h"
#include "app/framework/HeldDialogs.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/UserDlgCmdC.h"
#include "app/programs/height/CylinderOffsetCalcC.h"
#include "app/programs/height/CylinderOffsetMeasDlgC.h"
#include "app/programs/height/OstResultsDlgC.h"
#include "app/services/CurrentJob.h"
#include "app/services/MeasuredValues.h"

OffsetMeasureApplC::OffsetMeasureApplC()
    : m_calc(std::make_unique<CylinderOffsetCalcC>()), m_kind(KIND_NONE), m_current(nullptr)
{
    clearDistanceMeasurement();
    m_calc->reset();
    clearDistanceMeasurement();
    ensureJobOpen(PROGRAM_CODE);
}

OffsetMeasureApplC::~OffsetMeasureApplC()
{
    while (getTopDialog() != nullptr)
    {
        DialogAdgC* top = popDialog();
        // The current dialog is skipped here and deleted after the loop: it may be stacked or
        // already popped by stop, and either way it goes exactly once.
        if (top != m_current)
            delete top;
    }
    delete m_current;
    m_current = nullptr;
    clearDistanceMeasurement();
}

bool OffsetMeasureApplC::start()
{
    devMeasAngle();
    if (m_current != nullptr)
    {
        // After a stop the kept dialog is pushed again; one still lying in the stack under another
        // is not pushed twice.
        if (!holdsDialog(m_current) && !pushDialog(m_current))
            return true;
        ApplicationC::start();
        return true;
    }
    switchTo(KIND_MEASURE);
    return true;
}

bool OffsetMeasureApplC::stop()
{
    const bool stopped = UserApplicationC::stop();
    if (m_kind == KIND_FINISHED)
    {
        // The current dialog may lie under others: each goes once.
        dropAllDialogs(*this, m_current);
        return stopped;
    }
    if (getTopDialog() != nullptr && getTopDialog()->getId() == FNC_DIALOG)
        delete popDialog();
    // The current dialog stays ours and is pushed again by the next start;
    // one opened over it stays stacked (popped, it would be no one's).
    if (m_current != nullptr && getTopDialog() == m_current)
        popDialog();
    return stopped;
}

void OffsetMeasureApplC::switchTo(std::int32_t kind)
{
    // With the menu on top only the menu goes here; the dialog under it is dealt with further
    // down, or by stop when the new kind is KIND_FINISHED.
    if (getTopDialog() != nullptr && getTopDialog()->getId() == FNC_DIALOG)
    {
        delete popDialog();
    }
    else if (m_kind == KIND_MEASURE || m_kind == KIND_RESULTS)
    {
        if (m_current != nullptr && getTopDialog() == m_current)
            popDialog();
        delete m_current;
        m_current = nullptr;
    }
    m_kind = kind;
    DialogAdgC* dialog = nullptr;
    if (kind == KIND_MEASURE)
        dialog = new CylinderOffsetMeasDlgC(this);
    else if (kind == KIND_RESULTS)
        dialog = new OstResultsDlgC(this);
    // KIND_FINISHED and KIND_NONE have no dialog; in KIND_FINISHED an escape then ends the
    // program.
    if (dialog == nullptr)
        return;
    // A dialog left from before the menu was closed goes now.
    if (m_current != nullptr && getTopDialog() == m_current)
        popDialog();
    delete m_current;
    m_current = dialog;
    // A dialog that could not be pushed is in no stack, so it is deleted here and m_current must
    // not keep the pointer.
    if (!pushDialog(dialog))
    {
        delete dialog;
        m_current = nullptr;
    }
}

void OffsetMeasureApplC::onEscape(CommandC*& command)
{
    if (m_kind == KIND_MEASURE || m_kind == KIND_FINISHED)
    {
        auto* end = new ApplCmdC();
        end->setOperation(nullptr, APPL_OP_END);
        command = end;
    }
    else if (m_kind == KIND_RESULTS)
    {
        switchTo(KIND_MEASURE);
        command = new NopCmdC();
    }
}

void OffsetMeasureApplC::handleEvent(EventC* event, CommandC*& command)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    if (key == nullptr)
    {
        UserApplicationC::handleEvent(event, command);
        return;
    }
    if (EventHandlerC* next = getNextHandler())
        next->handleEvent(event, command);
    // Escape counts only when the dialog made no command of it.
    if (command == nullptr && key->getKeyCode() == KEY_ESC)
        onEscape(command);
    if (command != nullptr && command->getTarget() == nullptr)
        command->setTarget(this);
    filterCommand(command);
}

void OffsetMeasureApplC::filterCommand(CommandC*& command)
{
    if (command == nullptr)
        return;
    if (command->getKind() == CMD_KIND_USER)
        return;
    if (command->getKind() != CMD_KIND_USER_DLG)
    {
        UserApplicationC::filterCommand(command);
        return;
    }
    const auto* user = static_cast<const UserDlgCmdC*>(command);
    const auto* from = dynamic_cast<const DialogAdgC*>(command->getTarget());
    // Both dialogs answer with 0 and 1, so the value alone does not decide: 1 from the measuring
    // dialog leads to the results, 1 from the results dialog to KIND_FINISHED.
    const std::int16_t dialogId = from != nullptr ? from->getId() : 0;
    const std::int32_t value = user->getDialogValue();
    std::int32_t next = KIND_NONE;
    if (dialogId == CylinderOffsetMeasDlgC::DIALOG_ID && (value == 0 || value == 1))
        next = KIND_RESULTS;
    else if (dialogId == OstResultsDlgC::DIALOG_ID && value == 0)
        next = KIND_MEASURE;
    else if (dialogId == OstResultsDlgC::DIALOG_ID && value == 1)
        next = KIND_FINISHED;
    if (next == KIND_NONE)
        return;
    // Id and value must be read before this point: switchTo can delete the dialog that the command
    // names as its target.
    delete command;
    command = nullptr;
    switchTo(next);
    command = new NopCmdC();
}
