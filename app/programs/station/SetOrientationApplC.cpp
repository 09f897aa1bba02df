/*
 * Runs the set orientation as a state machine in which the states from SORAPPL_SELECT to
 * SORAPPL_CONFIRM have a dialog each. When the current dialog closes, onDialogClosed() looks up
 * its result code in the transition table, then gotoState() drops that dialog and enterState()
 * builds and pushes the next one. The data that outlives the dialogs, such as the station and the
 * targets, is kept in m_data. Keys that the dialogs leave unanswered end the program, run a user
 * key function or open the function dialog.
 */
#include "app/programs/station/SetOrientationApplC.h"

#include <cstring>

#include "app/framework/ApplCmdC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DialogAdgC.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/UserCmdC.h"
#include "app/framework/UserKeyFunctionsIC.h"
#include "app/menus/EdmTargetToggle.h"
#include "app/menus/FncDlgC.h"
#include "app/programs/height/HgtWarning6DlgC.h"
#include "app/programs/station/SorBsPtIdEntryDlgC.h"
#include "app/programs/station/SorConfirmMsgBoxC.h"
#include "app/programs/station/SorInvalidTargetPtMsgBoxC.h"
#include "app/programs/station/SorJp2DlgC.h"
#include "app/programs/station/SorManualDlgC.h"
#include "app/programs/station/SorMeasureDlgC.h"
#include "app/programs/station/SorResidualsDlgC.h"
#include "app/programs/station/SorResultsDlgC.h"
#include "app/programs/station/SorSelectDlgC.h"
#include "app/programs/station/SorStaOriSameCoordsMsgBoxC.h"
#include "platform/CoreTypes.h"

namespace
{
// The values from SORAPPL_SELECT to SORAPPL_CONFIRM index m_dialogs and bound the loops and range
// tests below, so they must stay consecutive. SORAPPL_STAY is only a marker for "no transition"
// and is not entered.
constexpr int SORAPPL_RELOAD = 0;
constexpr int SORAPPL_SELECT = 1;
constexpr int SORAPPL_JP2 = 2;
constexpr int SORAPPL_ENTRY = 3;
constexpr int SORAPPL_MANUAL = 4;
constexpr int SORAPPL_MEASURE = 5;
constexpr int SORAPPL_RESULTS = 6;
constexpr int SORAPPL_RESIDUALS = 7;
constexpr int SORAPPL_CONFIRM = 8;
constexpr int SORAPPL_END = 9;
constexpr int SORAPPL_STAY = -1;

struct SorApplTransitionT
{
    int state;
    std::int32_t result;
    int next;
};

// The closed dialog's state and result code, and the next state.
const SorApplTransitionT SORAPPL_TRANSITIONS[] = {
    {SORAPPL_SELECT, 1, SORAPPL_ENTRY},      {SORAPPL_SELECT, 2, SORAPPL_JP2},
    {SORAPPL_JP2, 1, SORAPPL_CONFIRM},       {SORAPPL_ENTRY, 2, SORAPPL_MANUAL},
    {SORAPPL_ENTRY, 5, SORAPPL_MEASURE},     {SORAPPL_MANUAL, 1, SORAPPL_CONFIRM},
    {SORAPPL_MANUAL, 2, SORAPPL_ENTRY},      {SORAPPL_MEASURE, 1, SORAPPL_MANUAL},
    {SORAPPL_MEASURE, 2, SORAPPL_ENTRY},     {SORAPPL_MEASURE, 3, SORAPPL_RESULTS},
    {SORAPPL_MEASURE, 4, SORAPPL_CONFIRM},   {SORAPPL_MEASURE, 5, SORAPPL_END},
    {SORAPPL_RESULTS, 1, SORAPPL_MEASURE},   {SORAPPL_RESULTS, 2, SORAPPL_RESIDUALS},
    {SORAPPL_RESULTS, 3, SORAPPL_CONFIRM},   {SORAPPL_RESULTS, 4, SORAPPL_END},
    {SORAPPL_RESIDUALS, 1, SORAPPL_MEASURE}, {SORAPPL_RESIDUALS, 2, SORAPPL_RESULTS},
    {SORAPPL_RESIDUALS, 4, SORAPPL_CONFIRM}, {SORAPPL_RESIDUALS, 5, SORAPPL_END},
};

// The casts rely on the dialog having been built by createDialog() for the same state, so the two
// switches must be changed together. States without a case yield 0, a result no table row uses.
std::int32_t sorApplResultOf(int state, DialogAdgC* dialog)
{
    switch (state)
    {
    case SORAPPL_SELECT:
        return static_cast<SorSelectDlgC*>(dialog)->getChoice();
    case SORAPPL_JP2:
        return static_cast<SorJp2DlgC*>(dialog)->getResult();
    case SORAPPL_ENTRY:
        return static_cast<SorBsPtIdEntryDlgC*>(dialog)->getResult();
    case SORAPPL_MANUAL:
        return static_cast<SorManualDlgC*>(dialog)->getResult();
    case SORAPPL_MEASURE:
        return static_cast<SorMeasureDlgC*>(dialog)->getResult();
    case SORAPPL_RESULTS:
        return static_cast<SorResultsDlgC*>(dialog)->getResult();
    case SORAPPL_RESIDUALS:
        return static_cast<SorResidualsDlgC*>(dialog)->getResult();
    default:
        return 0;
    }
}

CommandC* sorApplEnd()
{
    auto* end = new ApplCmdC();
    end->setOperation(nullptr, APPL_OP_END);
    return end;
}
}  // namespace

// SORAPPL_RELOAD stands for "no dialog yet"; the first start() turns it into SORAPPL_SELECT.
SetOrientationApplC::SetOrientationApplC(std::uint8_t applicationCode)
    : m_state(SORAPPL_RELOAD), m_running(0), m_current(nullptr), m_dialogs{}, m_data(applicationCode)
{
    m_data.loadSystemValues();
}

SetOrientationApplC::~SetOrientationApplC()
{
    if (m_running != 0 || m_state != SORAPPL_END)
    {
        gotoState(SORAPPL_END);
        m_running = 0;
        stopDialogs();
    }
    // The stack deletes what is on it; the rest is this program's.
    for (DialogAdgC*& dialog : m_dialogs)
    {
        if (dialog != nullptr && holdsDialog(dialog))
            while (getTopDialog() != nullptr && holdsDialog(dialog))
                delete popDialog();
        delete dialog;
        dialog = nullptr;
    }
    while (getTopDialog() != nullptr)
        delete popDialog();
}

// The function dialog is created in onKey() and kept in no field, so it is deleted as it is
// popped. The current dialog is only popped, because m_dialogs still refers to it and a later
// state change drops it or pushes it again.
void SetOrientationApplC::stopDialogs()
{
    DialogAdgC* top = getTopDialog();
    if (top != nullptr && top->getId() == FNC_DIALOG)
        delete popDialog();
    if (m_current != nullptr && getTopDialog() == m_current)
        popDialog();
}

bool SetOrientationApplC::start()
{
    m_running = 1;
    if (m_state == SORAPPL_END)
        enterState(SORAPPL_RELOAD);
    // Going to the state already held is intended: after a stop() in SORAPPL_MEASURE the old
    // dialog is dropped and a new one built. In SORAPPL_ENTRY this is also the way in which a
    // point lookup result is collected, see leaveEntryState().
    gotoState(m_state == SORAPPL_RELOAD ? SORAPPL_SELECT : m_state);
    // A stop under a dialog opened over it left it stacked: never twice.
    if (m_current != nullptr && !holdsDialog(m_current))
        pushDialog(m_current);
    if (getTopDialog() == nullptr)
        return false;
    if (!UserApplicationC::start())
    {
        gotoState(SORAPPL_END);
        return false;
    }
    return true;
}

// m_state is left alone, so that the next start() can resume where the program stopped.
bool SetOrientationApplC::stop()
{
    m_running = 0;
    const bool stopped = UserApplicationC::stop();
    stopDialogs();
    return stopped;
}

void SetOrientationApplC::handleEvent(EventC* event, CommandC*& command)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    if (key == nullptr)
    {
        UserApplicationC::handleEvent(event, command);
        return;
    }
    // The handlers further down get the key first; onKey() sees it only if they produced no
    // command.
    if (EventHandlerC* next = getNextHandler())
        next->handleEvent(event, command);
    if (command == nullptr)
        onKey(key->getKeyCode(), command);
    // filterCommand() compares the target, so it has to be set before that call.
    if (command != nullptr && command->getTarget() == nullptr)
        command->setTarget(this);
    filterCommand(command);
}

void SetOrientationApplC::onKey(std::int32_t code, CommandC*& command)
{
    switch (code)
    {
    case KEY_ESC:
        // The dialogs are dealt with at once, before the end command is carried out.
        gotoState(SORAPPL_END);
        command = sorApplEnd();
        return;
    case KEY_USER1:
    case KEY_USER2:
    {
        UserKeyFunctionsIC* functions = UserKeyFunctionsIC::instance();
        if (functions == nullptr)
        {
            devBeepAlarm();
            command = new NopCmdC();
            return;
        }
        const std::int32_t function = functions->getUserKeyFunction(code);
        if (function == FUNCTION_EDM_TARGET)
        {
            toggleEdmTargetMode(m_data.applicationCode, true, false);
            // Loaded again so that m_data does not keep values from before the toggle.
            m_data.loadSystemValues();
            if (command == nullptr)
                command = new UserCmdC(CMD_KIND_USER, 0);
            return;
        }
        functions->runQuickFunction(function, USER_KEY_PROGRAM, command);
        return;
    }
    case KEY_SYSTEM:
    {
        auto* open = new DlgCmdC(FNC_DIALOG);
        open->setOperation(new FncDlgC(m_data.applicationCode, USER_KEY_PROGRAM, FNC_CODING_SUB_ID), DLG_OP_OPEN);
        // The program names itself executor here, as onDialogClosed() does for dialog commands
        // that arrive while the function dialog is on top.
        open->setExecutor(this);
        command = open;
        return;
    }
    default:
        return;
    }
}

// Dialog commands may move the state machine, a user command aimed at this program ends here, and
// the rest go to the base. A command that is replaced is deleted first, since the reference then
// holds the only pointer passed on.
void SetOrientationApplC::filterCommand(CommandC*& command)
{
    if (command != nullptr && command->getKind() == CMD_KIND_DLG)
        onDialogClosed(command);
    else if (command != nullptr && command->getKind() == CMD_KIND_USER && command->getTarget() == this)
    {
        // The answer of the EDM target toggle: nothing more to do.
        delete command;
        command = new NopCmdC();
    }
    else
        UserApplicationC::filterCommand(command);
}

void SetOrientationApplC::onDialogClosed(CommandC*& command)
{
    DlgCmdC* closing = DlgCmdC::fromCommand(command);
    DialogAdgC* top = getTopDialog();
    // While the function dialog covers the state's dialog, dialog commands leave the state
    // unchanged.
    if (top != nullptr && top->getId() == FNC_DIALOG)
    {
        closing->setExecutor(this);
        return;
    }
    // Only a close aimed at the current dialog counts. The open command made in onKey(), for one,
    // takes this branch to the base.
    if (closing->getOperation() != DLG_OP_CLOSE || m_current == nullptr || command->getTarget() != m_current)
    {
        UserApplicationC::filterCommand(command);
        return;
    }
    int next = SORAPPL_STAY;
    // The confirmation box has no result code and no table row, so its closing alone ends the
    // program.
    if (m_state == SORAPPL_CONFIRM)
        next = SORAPPL_END;
    // The result must be read before gotoState(), which may delete the dialog. For example, result
    // 3 in SORAPPL_MEASURE finds SORAPPL_RESULTS: the measure dialog goes, the results dialog is
    // pushed and a no-op replaces the close command.
    const std::int32_t result = sorApplResultOf(m_state, m_current);
    for (const SorApplTransitionT& t : SORAPPL_TRANSITIONS)
        if (t.state == m_state && t.result == result)
            next = t.next;
    // A result without a row keeps the state and passes the close command on unchanged.
    if (next == SORAPPL_STAY)
        return;
    delete command;
    gotoState(next);
    command = next == SORAPPL_END ? sorApplEnd() : new NopCmdC();
}

// The reference makes the last assignment empty the slot itself, which is what tells enterState()
// to build a new dialog. m_current is cleared before the delete so that it does not keep a pointer
// to the deleted dialog.
void SetOrientationApplC::dropDialog(int state)
{
    DialogAdgC*& dialog = m_dialogs[state];
    if (dialog == nullptr)
        return;
    if (getTopDialog() == dialog)
        popDialog();
    if (m_current == dialog)
        m_current = nullptr;
    delete dialog;
    dialog = nullptr;
}

bool SetOrientationApplC::checkTargetPosition(const SOR_CoordPointC& point)
{
    if (point.easting == INVALID_DOUBLE || point.northing == INVALID_DOUBLE)
    {
        SorInvalidTargetPtMsgBoxC box;
        box.run();
        return false;
    }
    // No direction can be computed to a target at the station's own position. The comparison is
    // exact and ignores the height, so a target 1 mm away in easting passes.
    if (point.easting == m_data.station.easting && point.northing == m_data.station.northing)
    {
        SorStaOriSameCoordsMsgBoxC box;
        box.run();
        return false;
    }
    return true;
}

// Decides from the entry dialog's result where the program really goes, and may override the state
// asked for. Results 1, 3 and 4 have no row in the transition table, so they get here when start()
// enters the state again; the looked-up point then becomes a target and measuring follows. A point
// that is not found or has unusable coordinates leads back to a new entry dialog.
int SetOrientationApplC::leaveEntryState(int next)
{
    auto* entry = static_cast<SorBsPtIdEntryDlgC*>(m_dialogs[SORAPPL_ENTRY]);
    const std::int32_t kind = entry != nullptr ? entry->getResult() : 0;
    // On the way to SORAPPL_END the result is ignored, so leaving the program adds no target.
    if (next != SORAPPL_END && (kind == 1 || kind == 3 || kind == 4))
    {
        m_data.pointLookup.takeResult(&m_data.enteredPointId);
        const FSRecordRefT found = m_data.pointLookup.readFoundPoint();
        if (!found.isValid())
        {
            next = SORAPPL_ENTRY;
        }
        else
        {
            SOR_CoordPointC point;
            m_data.readTargetPoint(found, point);
            if (!checkTargetPosition(point))
            {
                next = SORAPPL_ENTRY;
            }
            else
            {
                // An id equal to the station's only brings up a warning; the target is still
                // added, as its coordinates were found to differ.
                if (std::strcmp(point.pointId, m_data.station.pointId) == 0)
                {
                    HgtWarning6DlgC box;
                    box.run();
                }
                m_data.enteredPointId.assignNarrow(point.pointId);
                m_data.addTarget(point);
                m_data.setCurrentTargetUsed(1);
                m_data.updateFaceState(1);
                // The same id from which MeasurementC::read() takes the reflector height.
                devSetSysValue(87, m_data.reflectorHeight, false);
                next = SORAPPL_MEASURE;
            }
        }
    }
    else if (next != SORAPPL_END && kind == 5)
    {
        const SorTargetT* current = m_data.getCurrentTarget();
        // Result 5 goes on with the target that is already current; without one, or if its
        // position is refused, the entry starts over.
        next = current != nullptr && checkTargetPosition(current->point) ? SORAPPL_MEASURE : SORAPPL_ENTRY;
    }
    // A fresh entry dialog each time the state is entered again.
    dropDialog(SORAPPL_ENTRY);
    return next;
}

// Leaves the present state before entering the next. Going from SORAPPL_JP2 to itself skips the
// leaving, so that dialog and what it holds survive a restart.
void SetOrientationApplC::gotoState(int next)
{
    if (!(m_state == SORAPPL_JP2 && next == SORAPPL_JP2))
    {
        if (m_state == SORAPPL_ENTRY)
            next = leaveEntryState(next);
        else if (m_state >= SORAPPL_SELECT && m_state <= SORAPPL_CONFIRM)
            dropDialog(m_state);
    }
    enterState(next);
}

// The caller stores the new dialog in m_dialogs under the same state and so takes ownership.
DialogAdgC* SetOrientationApplC::createDialog(int state)
{
    switch (state)
    {
    case SORAPPL_SELECT:
        return new SorSelectDlgC();
    case SORAPPL_JP2:
        return new SorJp2DlgC(&m_data);
    case SORAPPL_ENTRY:
        return new SorBsPtIdEntryDlgC(&m_data);
    case SORAPPL_MANUAL:
        return new SorManualDlgC(&m_data);
    case SORAPPL_MEASURE:
        return new SorMeasureDlgC(&m_data);
    case SORAPPL_RESULTS:
        return new SorResultsDlgC(&m_data);
    case SORAPPL_RESIDUALS:
        return new SorResidualsDlgC(&m_data);
    case SORAPPL_CONFIRM:
        // Its table entry gives the box its 800 ms display timer.
        return new SorConfirmMsgBoxC();
    default:
        return nullptr;
    }
}

void SetOrientationApplC::enterState(int state)
{
    if (state == SORAPPL_RELOAD)
    {
        m_data.loadSystemValues();
        return;
    }
    if (state == SORAPPL_END)
    {
        if (m_current != nullptr && getTopDialog() == m_current)
            popDialog();
        // Only dialogs off the stack are deleted here; one that is still stacked keeps its slot
        // until the destructor runs.
        for (int s = SORAPPL_SELECT; s <= SORAPPL_CONFIRM; ++s)
            if (m_dialogs[s] != nullptr && !holdsDialog(m_dialogs[s]))
            {
                if (m_current == m_dialogs[s])
                    m_current = nullptr;
                delete m_dialogs[s];
                m_dialogs[s] = nullptr;
            }
        m_state = state;
        return;
    }
    // Leaving a state drops its dialog, so a dialog is built anew on each
    // entry; the one-backsight dialog entered from itself is kept.
    DialogAdgC*& dialog = m_dialogs[state];
    if (dialog == nullptr)
        dialog = createDialog(state);
    // m_current is set only to a dialog that was pushed or is already on top; a dialog on top is
    // not pushed twice.
    if (dialog != nullptr && getTopDialog() != dialog && pushDialog(dialog))
        m_current = dialog;
    else if (dialog != nullptr && getTopDialog() == dialog)
        m_current = dialog;
    m_state = state;
}
