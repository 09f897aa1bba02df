/*
 * Determines the instrument's station from measured targets, run as a state machine with one
 * dialog per state. Keys go to the dialogs first; what they answer comes back as a command through
 * filterCommand, and dispatchDialogCommand turns a dialog's value into the next state. switchState
 * is the place where dialogs are created, stacked and deleted, while m_data carries the entered
 * point, the targets and the solution from one dialog to the next. A normal run passes from the
 * start panel over set-up, target and measuring to the results and storing.
 */
#include "app/programs/station/FreeStationApplC.h"

#include <cmath>

#include "app/framework/BusyStateGuardC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DialogAdgC.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/UserKeyFunctionsIC.h"
#include "app/menus/EdmTargetToggle.h"
#include "app/menus/FncDlgC.h"
#include "app/menus/InitDlgC.h"
#include "app/programs/height/HgtWarning6DlgC.h"
#include "app/programs/station/FstCoordViewDlgC.h"
#include "app/programs/station/FstDeviationDlgC.h"
#include "app/programs/station/FstExceedToleranceDlgC.h"
#include "app/programs/station/FstExitMsgBoxC.h"
#include "app/programs/station/FstInvDataMsgBoxC.h"
#include "app/programs/station/FstInvHeightMsgBoxC.h"
#include "app/programs/station/FstInvTargetMsgBoxC.h"
#include "app/programs/station/FstMaxPntsMsgBoxC.h"
#include "app/programs/station/FstMeasureDlgC.h"
#include "app/programs/station/FstMorePntsMsgBoxC.h"
#include "app/programs/station/FstMorePointMsgBoxC.h"
#include "app/programs/station/FstNoPosMsgBoxC.h"
#include "app/programs/station/FstResidualsDlgC.h"
#include "app/programs/station/FstResultsDlgC.h"
#include "app/programs/station/FstSetupDlgC.h"
#include "app/programs/station/FstStoreDlgC.h"
#include "app/programs/station/FstTargetDlgC.h"
#include "app/programs/station/MeasCtrlC.h"
#include "app/services/InfoRs232DlgC.h"
#include "app/services/MeasuredValues.h"
#include "app/services/PointIds.h"
#include "app/services/PointRecords.h"
#include "app/services/RecordLabels.h"
#include "app/storage/FSItemIteratorC.h"
#include "app/storage/FSTypes.h"

namespace
{
constexpr unsigned short FREESTATIONAPPL_REFLECTOR_HEIGHT = 87;
constexpr unsigned short FREESTATIONAPPL_TOLERANCE_CHECK = 225;
constexpr unsigned short FREESTATIONAPPL_CURRENT_JOB = 913;
constexpr std::int32_t FREESTATIONAPPL_QUICK_OFFSET = 5;
constexpr std::int32_t FREESTATIONAPPL_QUICK_TARGET = 0;
// Counts the terminating zero, so acceptTargetPoint keeps at most 17 characters of an id.
constexpr int FREESTATIONAPPL_ID_SIZE = 18;

double freeStationApplValue(unsigned short id)
{
    double display = INVALID_DOUBLE;
    double value = INVALID_DOUBLE;
    // Any status but 1 gives INVALID_DOUBLE, so callers need to test only the value and not a
    // status as well.
    return getSysValueOrInvalid(id, VALUE_CURRENT, display, value) == 1 ? value : INVALID_DOUBLE;
}

bool freeStationApplExceeds(double deviation, double tolerance)
{
    // Compares magnitudes, and strictly: a deviation of -0.012 exceeds a tolerance of 0.010, while
    // one of exactly 0.010 does not. If either value is invalid the answer is false, so a
    // tolerance that is not set cannot fail the check.
    return isValidDouble(deviation) && isValidDouble(tolerance) && std::fabs(deviation) - std::fabs(tolerance) > 0.0;
}

// The unflagged items of the job with exactly the id (a bound text filter,
// never a pattern), of one content type and the item types given.
void freeStationApplOpen(FSItemIteratorC& items, const char* job, int contentType, const char* id,
                         std::initializer_list<std::uint8_t> types)
{
    items.setJobName(job);
    items.setContentType(contentType);
    for (std::uint8_t type : types)
        items.addItemType(type);
    items.setTextIdFilter(id);
    items.setUnflaggedOnly(1);
}
} // namespace

// The saved state starts as STATE_INIT, so the first resume() leads to the start panel.
FreeStationApplC::FreeStationApplC()
    : m_nopCommand(PROGRAM_CODE, 0), m_continueCommand(CMD_KIND_USER, 0), m_endCommand(), m_running(0),
      m_state(STATE_NEW), m_savedState(STATE_INIT), m_current(nullptr), m_dialogs{}, m_fncDialog(nullptr),
      m_ctrl(getMeasCtrl()), m_freshRun(true)
{
    m_title.loadText(TITLE_TEXT);
    // A pattern that is cloned for each use. Its target is the program itself, which is how
    // onApplCommand tells the program's own ending from an end command sent by a dialog.
    m_endCommand.setOperation(this, APPL_OP_END);
    m_endCommand.setTarget(this);
    resetFreeStationData(m_data);
}

FreeStationApplC::~FreeStationApplC()
{
    if (m_running != 0 || m_state != STATE_CLOSED)
    {
        switchState(STATE_CLOSED);
        m_running = 0;
    }
    // The program's own dialogs must be off the stack before the loop below, which deletes
    // whatever is left there; one still listed in m_dialogs would be deleted twice.
    closeAllDialogs();
    while (getTopDialog() != nullptr)
        delete popDialog();
}

// ---------------------------------------------------------------- states

DialogAdgC* FreeStationApplC::createDialog(std::int32_t state)
{
    // The caller owns the new dialog; switchState keeps it in m_dialogs. States without a dialog
    // give null, which switchState reports as a failure.
    switch (state)
    {
    case STATE_INIT:
        return new InitDlgC(SETUP_PANEL, &m_title, InitDlgC::START_SOFTKEY, &m_continueCommand, PROGRAM_CODE);
    case STATE_SETUP:
    {
        // The flag is spent by the first set-up dialog. Coming back from the target dialog builds
        // another one with fresh false, until confirmExit sets the flag again.
        const bool fresh = m_freshRun;
        m_freshRun = false;
        return new FstSetupDlgC(m_data, fresh);
    }
    case STATE_TARGET:
        return new FstTargetDlgC(m_data, m_ctrl);
    case STATE_MEASURE:
        return new FstMeasureDlgC(m_data, m_ctrl);
    case STATE_RESULTS:
        return new FstResultsDlgC(m_data);
    case STATE_DEVIATION:
        return new FstDeviationDlgC(m_data);
    case STATE_RESIDUALS:
        return new FstResidualsDlgC(m_data);
    case STATE_STORE:
        return new FstStoreDlgC(*this, m_data, STORE_PERIOD_MS);
    case STATE_TOLERANCE:
        return new FstExceedToleranceDlgC(m_data);
    default:
        return nullptr;
    }
}

bool FreeStationApplC::pushCurrentDialog()
{
    if (m_current == nullptr || !pushDialog(m_current))
        return false;
    // A push counts as successful only if the dialog really ended up on top.
    return getTopDialog() == m_current;
}

void FreeStationApplC::closeAllDialogs()
{
    const auto own = [this](const DialogAdgC* dialog) {
        for (const DialogAdgC* kept : m_dialogs)
            if (kept != nullptr && kept == dialog)
                return true;
        return false;
    };
    // True while at least one of the program's dialogs is on the stack. Each pass of the loop
    // below pops one dialog, so it ends as soon as the lowest of them is off.
    const auto ownStacked = [this]() {
        for (const DialogAdgC* kept : m_dialogs)
            if (kept != nullptr && holdsDialog(kept))
                return true;
        return false;
    };
    // Whatever lies over or between the program's dialogs (the function-key
    // menu, a view, a box) goes; then the program's own, each once.
    while (ownStacked())
    {
        DialogAdgC* top = popDialog();
        // Own dialogs are only popped here, because m_dialogs still points to them; the loop over
        // m_dialogs deletes them afterwards.
        if (!own(top))
            delete top;
    }
    m_fncDialog = nullptr;
    for (DialogAdgC*& dialog : m_dialogs)
    {
        delete dialog;
        dialog = nullptr;
    }
    m_current = nullptr;
}

bool FreeStationApplC::switchState(std::int32_t state)
{
    // The steps depend on their order: first the function menu and the coordinate view come off,
    // so that the dialog of the old state is on top and can be popped, then that dialog is
    // deleted, and only then is the new one created and pushed. Deleting a dialog while it is
    // still stacked would leave a dangling pointer on the stack.
    DialogAdgC* top = getTopDialog();
    if (m_fncDialog != nullptr && top != nullptr && top->getId() == FNC_DIALOG)
        delete popDialog();
    m_fncDialog = nullptr;
    // A dialog opened over the current one (the coordinate view) goes first.
    while (m_current != nullptr && getTopDialog() != nullptr && getTopDialog() != m_current &&
           getTopDialog()->getId() == FstCoordViewDlgC::DIALOG_ID)
        delete popDialog();
    // States outside this range have no place in m_dialogs, so dialogOf must not be asked for
    // them.
    if (m_state >= STATE_INIT && m_state <= STATE_TOLERANCE)
    {
        DialogAdgC*& own = dialogOf(m_state);
        if (own != nullptr && getTopDialog() == own)
            popDialog();
        // The start panel survives one change, the one to STATE_BACK: it is popped but kept,
        // together with m_current, so that resume() can push the same panel again.
        if (m_state != STATE_INIT || state != STATE_BACK)
        {
            if (m_current == own)
                m_current = nullptr;
            delete own;
            own = nullptr;
        }
    }
    m_state = state;
    bool ok = true;
    if (state == STATE_STARTED)
    {
        m_ctrl.refresh(true);
    }
    else if (state == STATE_BACK)
    {
        if (getTopDialog() != nullptr)
            popDialog();
    }
    else if (state >= STATE_INIT && state <= STATE_TOLERANCE)
    {
        DialogAdgC*& own = dialogOf(state);
        if (own == nullptr)
            own = createDialog(state);
        m_current = own;
        // False if the dialog could not be created or is not on top. m_state and m_current have
        // already changed by then, so a failure does not bring back the old state.
        ok = own != nullptr && pushCurrentDialog();
    }
    else if (state == STATE_CLOSED)
    {
        closeAllDialogs();
    }
    return ok;
}

void FreeStationApplC::resume()
{
    // A new program goes through STATE_STARTED to the saved state, and a closed one straight to
    // the saved state: stopped while measuring, it comes back with a new measuring dialog over the
    // same m_data. After STATE_BACK the kept start panel is pushed again. In other states the
    // dialogs stay as they are.
    readControllerStates();
    if (m_state == STATE_NEW)
    {
        switchState(STATE_STARTED);
        switchState(m_savedState);
    }
    else if (m_state == STATE_BACK)
    {
        if (m_current != nullptr && pushDialog(m_current) && m_current == dialogOf(STATE_INIT))
            m_state = STATE_INIT;
    }
    else if (m_state == STATE_CLOSED)
    {
        switchState(m_savedState);
    }
    // Taken last, when the dialogs are in place again, because accepting the found point can
    // itself switch the state.
    if (m_data.pointSearchPending != 0)
        takeSearchResult();
}

void FreeStationApplC::takeSearchResult()
{
    // Cleared before anything is read, so that each early return below leaves no coordinates of an
    // earlier point behind, and the same result is not taken twice.
    m_data.enteredEasting = m_data.enteredNorthing = m_data.enteredHeight = INVALID_DOUBLE;
    m_data.enteredTime = TimeStampT();
    m_data.coordSourceText.clear();
    m_data.pointSearchPending = 0;
    FixStringT found;
    m_data.pointLookup.takeResult(&found);
    const FSRecordRefT ref = m_data.pointLookup.readFoundPoint();
    if (!m_data.pointLookup.isFound() || !ref.isValid())
        return;
    char id[64] = {};
    char code[64] = {};
    double e = INVALID_DOUBLE, n = INVALID_DOUBLE, h = INVALID_DOUBLE;
    TimeStampT time;
    std::int32_t source = 0;
    if (!readPointRecord(ref, id, &e, &n, &h, &time, code, &source, false))
        return;
    found.assignNarrow(id);
    getCoordSourceText(source, m_data.coordSourceText);
    // The station cannot be its own target. The comparison uses the id from the record, and the
    // return comes before the id or coordinates are entered, so the position stays invalid.
    if (found.equals(m_data.solution.stationId))
    {
        HgtWarning6DlgC box;
        box.run();
        return;
    }
    m_data.enteredId.assign(found);
    m_data.enteredEasting = e;
    m_data.enteredNorthing = n;
    m_data.enteredHeight = h;
    m_data.enteredTime = time;
    // A point without a position cannot start a further search from here:
    // told, and the target dialog stays.
    if (!isValidDouble(e) || !isValidDouble(n))
    {
        clearEnteredTarget();
        FstInvTargetMsgBoxC box;
        box.run();
        return;
    }
    // acceptTargetPoint wants a command to fill, but there is no key event here to answer. As the
    // position is valid, it skips its own job lookup and starts no new search.
    CommandC* none = nullptr;
    acceptTargetPoint(none);
    delete none;
}

void FreeStationApplC::readControllerStates()
{
    m_ctrl.readDistances(true);
    m_ctrl.readReflectorHeight();
    m_ctrl.readStates();
}

bool FreeStationApplC::start()
{
    if (m_running != 0)
        return false;
    // The dialogs are built before the base class starts; if resume() leaves the stack empty, the
    // base start is not reached and the answer is false.
    m_running = 1;
    resume();
    if (getTopDialog() == nullptr)
        return false;
    if (ApplicationC::start())
        return true;
    popDialog();
    return false;
}

bool FreeStationApplC::stop()
{
    const bool stopped = UserApplicationC::stop();
    // A state with a dialog is remembered and its dialogs are deleted, for resume() to rebuild.
    // STATE_BACK is left alone: its start panel has to stay in memory, and closing would delete
    // it.
    if (m_state != STATE_CLOSED && m_state != STATE_BACK)
    {
        m_savedState = m_state;
        switchState(STATE_CLOSED);
    }
    m_running = 0;
    return stopped;
}

bool FreeStationApplC::isTopDialogUsable() const
{
    if (m_state == STATE_NEW || m_state == STATE_BACK || m_state == STATE_CLOSED)
        return false;
    if (!ApplicationC::isTopDialogUsable())
        return false;
    if (m_current == nullptr)
    {
        for (DialogAdgC* dialog : m_dialogs)
            if (dialog != nullptr)
                return false;
        return true;
    }
    // switchState deletes the dialog it leaves, so of these states only the current dialog may
    // exist. The start panel is tested separately, for its own usability alone.
    for (std::int32_t state = STATE_SETUP; state <= STATE_TOLERANCE; ++state)
        if (m_dialogs[state] != nullptr && (m_dialogs[state] != m_current || !m_dialogs[state]->isUsable()))
            return false;
    if (m_dialogs[STATE_INIT] != nullptr && !m_dialogs[STATE_INIT]->isUsable())
        return false;
    const DialogAdgC* top = getTopDialog();
    // Ids from 6000 to 6999, the function menu and the set-up panel are accepted on top as they
    // are. Another id, such as 5999, has to be the current dialog or one of the two exceptions
    // named below.
    if (top != nullptr && top->getId() != FNC_DIALOG && top->getId() != SETUP_PANEL &&
        (top->getId() < 6000 || top->getId() > 6999))
        return top == m_current || top->getId() == 3500 || top->getId() == FstCoordViewDlgC::DIALOG_ID;
    return true;
}

// ---------------------------------------------------------------- events

void FreeStationApplC::handleEvent(EventC* event, CommandC*& command)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    if (key == nullptr)
    {
        UserApplicationC::handleEvent(event, command);
        return;
    }
    // The dialogs see a key first; onKey acts only on what they left without a command.
    if (EventHandlerC* next = getNextHandler())
        next->handleEvent(event, command);
    if (command == nullptr)
        onKey(event, command);
    // A command without a target is given to the program, so the filter below finds one in each
    // command that a key produced.
    if (command != nullptr && command->getTarget() == nullptr)
        command->setTarget(this);
    filterCommand(command);
}

void FreeStationApplC::onKey(EventC* event, CommandC*& command)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    if (key == nullptr || command != nullptr)
        return;
    switch (key->getKeyCode())
    {
    case KEY_ESC:
        onEscape(command);
        return;
    case KEY_USER1:
    case KEY_USER2:
        onUserKey(key->getKeyCode(), command);
        return;
    case KEY_SYSTEM:
        openFunctionMenu(command);
        return;
    default:
        return;
    }
}

void FreeStationApplC::onEscape(CommandC*& command)
{
    if (command != nullptr)
        return;
    // A refusal still answers the key with a command that does nothing, because an unanswered
    // escape would end the program. If leaving is agreed, escape ends the program from the start
    // panel and leads back to that panel from any other dialog.
    if (!confirmExit())
    {
        command = m_nopCommand.clone();
        return;
    }
    const DialogAdgC* top = getTopDialog();
    if (top != nullptr && top == dialogOf(STATE_INIT))
    {
        command = m_endCommand.clone();
        return;
    }
    command = m_nopCommand.clone();
    switchState(STATE_INIT);
}

bool FreeStationApplC::confirmExit()
{
    // Without changed results there is nothing to lose: leaving is agreed without a question, and
    // m_freshRun keeps its value.
    if (m_data.resultsChanged != 1)
        return true;
    FstExitMsgBoxC box;
    if (box.run() != 1)
        return false;
    // The operator gave the measured targets up: the next run starts empty.
    m_freshRun = true;
    return true;
}

void FreeStationApplC::onUserKey(std::int32_t keyCode, CommandC*& command)
{
    UserKeyFunctionsIC* functions = UserKeyFunctionsIC::instance();
    // Missing key functions are treated like the offset function, which is answered with a beep
    // and returns. That makes the pointer certain to be non-null at the runQuickFunction call
    // below.
    const std::int32_t function =
        functions != nullptr ? functions->getUserKeyFunction(keyCode) : FREESTATIONAPPL_QUICK_OFFSET;
    if (function == FREESTATIONAPPL_QUICK_OFFSET)
    {
        devBeepAlarm();
        command = new NopCmdC();
        return;
    }
    if (function == FREESTATIONAPPL_QUICK_TARGET)
    {
        toggleEdmTargetMode(PROGRAM_CODE, true, false);
        readControllerStates();
        command = new NopCmdC();
        return;
    }
    functions->runQuickFunction(function, PROGRAM_CODE, command);
}

void FreeStationApplC::openFunctionMenu(CommandC*& command)
{
    auto* open = new DlgCmdC(FNC_DIALOG);
    open->setTarget(this);
    // Remembered so that onDialogCommand can forget the menu when it closes and switchState can
    // remove it when it still lies on top at a change of state.
    m_fncDialog = new FncDlgC(PROGRAM_CODE, PROGRAM_CODE, FNC_CODING_SUB_ID);
    open->setOperation(m_fncDialog, DLG_OP_OPEN);
    open->setExecutor(this);
    command = open;
}

// ---------------------------------------------------------------- commands

void FreeStationApplC::replaceWithNop(CommandC*& command)
{
    // Frees the command, so anything needed from it must be read before the call. A null command
    // is fine: the delete does nothing and the clone takes its place.
    delete command;
    command = m_nopCommand.clone();
}

void FreeStationApplC::replaceWithEnd(CommandC*& command)
{
    delete command;
    command = m_endCommand.clone();
}

void FreeStationApplC::filterCommand(CommandC*& command)
{
    if (command == nullptr)
        return;
    switch (command->getKind())
    {
    case CMD_KIND_APPL:
        onApplCommand(command);
        return;
    case CMD_KIND_DLG:
        onDialogCommand(command);
        return;
    case CMD_KIND_USER:
        onUserCommand(command);
        return;
    case CMD_KIND_USER_DLG:
        dispatchDialogCommand(command);
        return;
    default:
        UserApplicationC::filterCommand(command);
        return;
    }
}

void FreeStationApplC::onApplCommand(CommandC*& command)
{
    EventHandlerC* target = command->getTarget();
    // The program's own end command passes unchanged to the framework. Without this exception it
    // could be turned into a step back to the start panel, and the program could not end.
    if (target == this)
        return;
    DialogAdgC* top = getTopDialog();
    if (top == nullptr || target != top)
        return;
    const ApplCmdC* appl = toApplCmd(command);
    const bool end = appl != nullptr && appl->getOperation() == APPL_OP_END;
    const bool fromInit = top == dialogOf(STATE_INIT);
    if (!end)
    {
        // Another program from the set-up panel: the panel waits in memory.
        if (fromInit)
            switchState(STATE_BACK);
        return;
    }
    if (fromInit)
        return;
    // From any dialog but the start panel, an end command becomes a return to that panel: sent
    // from the results and confirmed, it leads to STATE_INIT. The command is replaced even if the
    // operator refuses, so the program goes on either way.
    const bool confirmed = confirmExit();
    replaceWithNop(command);
    if (confirmed)
        switchState(STATE_INIT);
}

void FreeStationApplC::onDialogCommand(CommandC*& command)
{
    DlgCmdC* dialog = DlgCmdC::fromCommand(command);
    if (dialog == nullptr)
        return;
    if (command->getTarget() == this || dialog->getExecutor() == nullptr)
    {
        dialog->setExecutor(this);
        readControllerStates();
    }
    // A closed menu must be forgotten, or m_fncDialog would go on pointing at a dialog that is no
    // longer open.
    if (dialog->getOperation() == DLG_OP_CLOSE && dialog->getDialog() != nullptr &&
        dialog->getDialog() == static_cast<DialogAdgC*>(m_fncDialog))
        m_fncDialog = nullptr;
}

void FreeStationApplC::onUserCommand(CommandC*& command)
{
    const DialogAdgC* init = dialogOf(STATE_INIT);
    // The continue command counts only while the start panel is on top and only if it comes from
    // the panel or its softkey bar. All other user commands go to the base class.
    if (init != nullptr && command->getTarget() != nullptr && getTopDialog() == init &&
        command->getValue() == m_continueCommand.getValue() && toAdget(command->getTarget()) != nullptr &&
        (command->getTarget() == init || toAdget(command->getTarget())->getId() == InitDlgC::SOFTKEY_BAR))
    {
        // Dropped before onInitCommand runs: that switches to STATE_SETUP and so deletes the start
        // panel, which the command's target is or belongs to.
        delete command;
        command = nullptr;
        onInitCommand();
        return;
    }
    UserApplicationC::filterCommand(command);
}

void FreeStationApplC::onInitCommand()
{
    auto* init = dynamic_cast<InitDlgC*>(dialogOf(STATE_INIT));
    if (init == nullptr)
        return;
    const std::uint32_t flags = init->getSetupFlags();
    if ((flags & InitDlgC::FLAG_TO_JOB) == 0)
    {
        InfoRs232DlgC box;
        box.run();
        return;
    }
    // Only the first missing part decides, and its call also stores the parts after it. With the
    // job set but no station, storeStationAndOrientation runs and the orientation flag is not
    // looked at.
    if ((flags & InitDlgC::FLAG_JOB) == 0)
        init->storeJobStationAndOrientation();
    else if ((flags & InitDlgC::FLAG_STATION) == 0)
        init->storeStationAndOrientation();
    else if ((flags & InitDlgC::FLAG_ORIENTATION) == 0)
        init->storeOrientation();
    switchState(STATE_SETUP);
}

void FreeStationApplC::dispatchDialogCommand(CommandC*& command)
{
    // filterCommand sends only commands of kind CMD_KIND_USER_DLG here, which is what this
    // unchecked cast relies on.
    auto* dialogCommand = static_cast<UserDlgCmdC*>(command);
    const std::int32_t value = dialogCommand->getDialogValue();
    EventHandlerC* target = command->getTarget();
    std::int32_t owner = -1;
    // The sender is found by comparing pointers, before the command is deleted and before
    // switchState can delete the dialog. If none matches, owner stays -1, no case applies and the
    // key is answered with a command that does nothing.
    for (std::int32_t state = STATE_INIT; state <= STATE_TOLERANCE; ++state)
        if (m_dialogs[state] != nullptr && target == m_dialogs[state])
            owner = state;
    // Consumed in every case; a handler may leave a command of its own.
    delete command;
    command = nullptr;
    switch (owner)
    {
    case STATE_SETUP:
        // From set-up to residuals, value 4 steps back and value 10 goes forward; the other values
        // are particular to each dialog.
        if (value == 4)
            switchState(STATE_INIT);
        else if (value == 10)
        {
            if (checkPointIdUsable(m_data.solution.stationId, false))
            {
                m_data.enteredId.clear();
                switchState(STATE_TARGET);
            }
            else
            {
                FstInvDataMsgBoxC box;
                box.run();
            }
        }
        break;
    case STATE_TARGET:
        if (value == 1)
            switchState(STATE_MEASURE);
        else if (value == 4)
            switchState(STATE_SETUP);
        else if (value == 10)
            acceptTargetPoint(command);
        break;
    case STATE_MEASURE:
        if (value == 4)
        {
            // With the old position still valid, acceptTargetPoint would skip the job lookup and
            // pair a newly entered id with the coordinates of the previous point.
            m_data.enteredEasting = m_data.enteredNorthing = m_data.enteredHeight = INVALID_DOUBLE;
            switchState(STATE_TARGET);
        }
        else if (value == 10)
            computeStation(command);
        else if (value == 16)
            switchState(STATE_RESIDUALS);
        break;
    case STATE_RESULTS:
        if (value == 0)
            switchState(STATE_RESIDUALS);
        else if (value == 1)
            switchState(STATE_DEVIATION);
        else if (value == 4)
            switchState(STATE_MEASURE);
        else if (value == 10)
            switchState(STATE_STORE);
        break;
    case STATE_DEVIATION:
        if (value == 1)
            switchState(STATE_RESIDUALS);
        else if (value == 4)
            switchState(STATE_RESULTS);
        else if (value == 10)
            switchState(STATE_STORE);
        break;
    case STATE_RESIDUALS:
        if (value == 0)
            switchState(STATE_DEVIATION);
        else if (value == 1)
        {
            // computeStation leaves a command only when the operator chose to end the program.
            // Otherwise the deviations open, in place of the dialog that computeStation may just
            // have switched to.
            computeStation(command);
            if (command == nullptr)
                switchState(STATE_DEVIATION);
        }
        else if (value == 4)
            switchState(STATE_RESULTS);
        else if (value == 10)
            switchState(STATE_STORE);
        else if (value == 16)
            switchState(STATE_MEASURE);
        break;
    case STATE_STORE:
        if (value == 10)
            command = m_endCommand.clone();
        else if (value == 13 && confirmExit())
            switchState(STATE_INIT);
        break;
    case STATE_TOLERANCE:
        if (value == 1 && confirmExit())
            switchState(STATE_INIT);
        else if (value == 10)
            switchState(STATE_RESULTS);
        break;
    default:
        break;
    }
    // The value was the dialog's answer to its key: a key left without a
    // command goes on to the framework, whose escape ends the program (the
    // escape of the residuals, deviations and results, meant to step back
    // one dialog, threw the computed set-up away).
    if (command == nullptr)
        command = m_nopCommand.clone();
}

// ---------------------------------------------------------------- targets

void FreeStationApplC::clearEnteredTarget()
{
    m_data.enteredId.clear();
    m_data.enteredEasting = m_data.enteredNorthing = m_data.enteredHeight = INVALID_DOUBLE;
    // Also resets the slot behind the last counted target, where acceptTargetPoint puts a new
    // point. With all slots in use there is none to reset, and the index would lie outside the
    // array.
    if (m_data.targetCount < FreeStationDataT::TARGETS)
    {
        AppCoordPointAdapterC& point = m_data.targets[m_data.targetCount].point;
        point.setPointId("");
        point.setEast(INVALID_DOUBLE);
        point.setNorth(INVALID_DOUBLE);
        point.setHeight(INVALID_DOUBLE);
    }
}

void FreeStationApplC::countJobMatches(std::int32_t& fixedPoints, std::int32_t& jobItems, FSRecordRefT& fixedRef,
                                       FSRecordRefT& itemRef)
{
    // Set first, so that a missing job, an empty id or a failed search reports zero matches and
    // empty references.
    fixedPoints = 0;
    jobItems = 0;
    fixedRef = FSRecordRefT();
    itemRef = FSRecordRefT();
    char job[64] = {};
    if (devGetSysAscii(FREESTATIONAPPL_CURRENT_JOB, job) != 0 || job[0] == '\0')
        return;
    char id[64] = {};
    if (!m_data.enteredId.toNarrow(id, sizeof id) || id[0] == '\0')
        return;
    FSItemIteratorC fixed;
    freeStationApplOpen(fixed, job, 2, id, {FS_ITEM_FIXED_POINT});
    if (fixed.start(false))
    {
        fixedPoints = fixed.getCount();
        if (fixedPoints > 0)
            fixed.getCurrentRef(fixedRef);
    }
    FSItemIteratorC items;
    freeStationApplOpen(items, job, 1, id, {FS_ITEM_MEASUREMENT, FS_ITEM_STATION});
    if (!items.start(false))
        return;
    const int count = items.getCount();
    for (int i = 0; i < count; ++i)
    {
        // start() already stands on the first item, so next() is called only from the second on.
        if (i > 0 && !items.next())
            break;
        FSRecordRefT ref;
        items.getCurrentRef(ref);
        char pointId[64] = {};
        char code[64] = {};
        double e = INVALID_DOUBLE, n = INVALID_DOUBLE, h = INVALID_DOUBLE;
        // Measurements and stations are read by different functions, and only an item that can be
        // read is counted. itemRef therefore refers to the first readable one, not simply the
        // first found.
        if (ref.type == FS_ITEM_MEASUREMENT ? readMeasurementRecord(ref)
                                            : readPointRecord(ref, pointId, &e, &n, &h, nullptr, code, nullptr, false))
        {
            if (jobItems == 0)
                itemRef = ref;
            ++jobItems;
        }
    }
}

void FreeStationApplC::acceptTargetPoint(CommandC*& command)
{
    AppCoordPointAdapterC filled;
    char id[64] = {};
    if (!m_data.enteredId.toNarrow(id, sizeof id))
        id[0] = '\0';
    m_data.newTarget = 0;
    // A target needs an id and a valid reflector height; without either one the entry is cleared
    // and the operator told.
    const double reflector = freeStationApplValue(FREESTATIONAPPL_REFLECTOR_HEIGHT);
    if (id[0] == '\0' || !isValidDouble(reflector))
    {
        clearEnteredTarget();
        FstInvTargetMsgBoxC box;
        box.run();
        return;
    }
    if (!isValidDouble(m_data.enteredEasting) || !isValidDouble(m_data.enteredNorthing))
    {
        std::int32_t fixedPoints = 0;
        std::int32_t jobItems = 0;
        FSRecordRefT fixedRef;
        FSRecordRefT itemRef;
        countJobMatches(fixedPoints, jobItems, fixedRef, itemRef);
        // Exactly one match is taken without asking. One fixed point and one measurement with the
        // same id make 2, so the operator has to choose; with 0 a search is started as well.
        const std::int32_t matches = fixedPoints + jobItems;
        if (matches == 0 || matches >= 2)
        {
            // Copied first, because clearEnteredTarget empties the id that the search still needs.
            const FixStringT copied = m_data.enteredId;
            if (matches == 0)
                clearEnteredTarget();
            else
            {
                FstMorePointMsgBoxC box;
                box.run();
            }
            delete command;
            command = nullptr;
            m_data.pointLookup.startSearch(command, copied, PROGRAM_CODE, matches >= 2, 0, false, false);
            // Tells resume() to fetch the result; takeSearchResult then comes back here with a
            // valid position and passes over this whole branch.
            m_data.pointSearchPending = 1;
            return;
        }
        // The one match the count found: read from its reference, not
        // looked up in the job a second time.
        char pointId[64] = {};
        char code[64] = {};
        double e = INVALID_DOUBLE, n = INVALID_DOUBLE, h = INVALID_DOUBLE;
        TimeStampT time;
        std::int32_t source = 0;
        // With one match in all, fixedPoints is either 1 or 0, and this alone decides which of the
        // two references is filled.
        const bool loaded = readPointRecord(fixedPoints == 1 ? fixedRef : itemRef, pointId, &e, &n, &h, &time, code,
                                            &source, fixedPoints != 1);
        if (loaded)
        {
            m_data.enteredId.assignNarrow(pointId);
            m_data.enteredEasting = e;
            m_data.enteredNorthing = n;
            m_data.enteredHeight = h;
            m_data.enteredTime = time;
            getCoordSourceText(source, m_data.coordSourceText);
        }
        if (!loaded || !isValidDouble(m_data.enteredEasting) || !isValidDouble(m_data.enteredNorthing))
        {
            clearEnteredTarget();
            FstInvTargetMsgBoxC box;
            box.run();
            return;
        }
        // Read again, because the id from the record has replaced the entered one.
        if (!m_data.enteredId.toNarrow(id, sizeof id))
            id[0] = '\0';
    }
    // Shortened before the comparison below, so that a target stored earlier, which was cut in the
    // same way, is recognised again.
    id[FREESTATIONAPPL_ID_SIZE - 1] = '\0';
    filled.setPointId(id);
    filled.setEast(m_data.enteredEasting);
    filled.setNorth(m_data.enteredNorthing);
    filled.setHeight(m_data.enteredHeight);

    bool found = false;
    // Only a point with the same id and exactly the same coordinates is reused. The same id with
    // another height counts as a new target.
    for (std::int16_t i = 0; i < static_cast<std::int16_t>(m_data.targetCount) && i < FreeStationDataT::TARGETS; ++i)
        if (m_data.targets[i].point.equals(filled))
        {
            m_data.targets[i].point.assign(filled);
            m_data.currentTarget = i;
            found = true;
            break;
        }
    if (!found)
    {
        if (m_data.targetCount >= m_data.targetSet.getCapacity())
        {
            FstMaxPntsMsgBoxC box;
            box.run();
        }
        else
        {
            // Written to the first free slot: with 3 targets counted it goes to index 3.
            // targetCount is not raised here, so until it is, the slot still counts as free and
            // clearEnteredTarget can reset it.
            m_data.targets[m_data.targetCount].point.assign(filled);
            m_data.currentTarget = static_cast<std::int16_t>(m_data.targetCount);
            m_data.newTarget = 1;
            m_data.targetRecordPending = 1;
        }
    }
    // The last distance belongs to the target measured before: neither shown
    // nor recorded with the one chosen now. The device's distance ends too,
    // so no later event reads it back.
    devMeasDist(TMC_MEASURE_PRG(3), true);
    m_ctrl.refresh(false);
    m_ctrl.forgetDistances();
    switchState(STATE_MEASURE);
}

// ---------------------------------------------------------------- computing

int FreeStationApplC::computeStation(CommandC*& command)
{
    // Checked before any computing: with two observations the operator is told and the dialog
    // stays.
    if (m_data.targetSet.countObservations() < 3)
    {
        FstMorePntsMsgBoxC box;
        box.run();
        return 0;
    }
    bool position = false;
    bool height = false;
    {
        // The inner block ends the busy state before a message box opens. The order matters too:
        // an orientation target is chosen only once a position exists, and the height is computed
        // only after both.
        BusyStateGuardC busy;
        position = computePlanPosition(m_data) && selectOrientationTarget(m_data);
        height = position && computeStationHeight(m_data);
    }
    if (!position)
    {
        FstNoPosMsgBoxC box;
        // Answer 1 gives the set-up up: the dialogs are closed and the end command takes the place
        // of the caller's command. Any other answer leaves the current dialog open.
        if (box.run() == 1)
        {
            switchState(STATE_CLOSED);
            replaceWithEnd(command);
        }
        return 0;
    }
    // A missing height does not stop the set-up; the operator is told, and the height is left out
    // of the tolerance check below.
    if (!height)
    {
        FstInvHeightMsgBoxC box;
        box.run();
    }
    bool exceeded = false;
    if (devGetStatusOr(FREESTATIONAPPL_TOLERANCE_CHECK, 0) == 1)
    {
        const StationSolutionT& s = m_data.solution;
        // One exceeded value is enough. As an invalid deviation or tolerance does not count as
        // exceeded, the check judges only the values that are present.
        exceeded = freeStationApplExceeds(s.sdEasting, freeStationApplValue(430)) ||
                   freeStationApplExceeds(s.sdNorthing, freeStationApplValue(431)) ||
                   (height && freeStationApplExceeds(s.sdHeight, freeStationApplValue(432))) ||
                   freeStationApplExceeds(s.sdOrientation, freeStationApplValue(433));
    }
    switchState(exceeded ? STATE_TOLERANCE : STATE_RESULTS);
    return 1;
}
