/*
 * Runs the stake-out as a state machine in which each open state has one dialog. Commands from the
 * dialogs and keys such as ESC pick the next state; setState then builds its dialog and
 * answerReplace puts it in place of the old one. m_stateDialog points to the current state's
 * dialog whether or not it is stacked, so each path that deletes a dialog must keep that pointer
 * in step. Stopping in an open state parks the dialog for the next start, while the closed state
 * drops everything.
 */
#include "app/programs/survey/StakeOutApplC.h"

#include "app/framework/ApplCmdC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DialogAdgC.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/HeldDialogs.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/UserKeyFunctionsIC.h"
#include "app/menus/EdmTargetToggle.h"
#include "app/menus/FncDlgC.h"
#include "app/menus/InitDlgC.h"
#include "app/programs/survey/StoCmdC.h"
#include "app/programs/survey/StoComputeDlgC.h"
#include "app/programs/survey/StoCoordViewDlgC.h"
#include "app/programs/survey/StoManualBearingDistanceEntryDlgC.h"
#include "app/programs/survey/StoManualCoordEntryDlgC.h"
#include "app/programs/survey/StoSettingsDlgC.h"

namespace
{
// The FNC menu's coding sub-id from the stake-out.
constexpr std::uint8_t STAKEOUTAPPL_FNC_CODING_SUB_ID = 48;
// The quick function that toggles between reflector and reflectorless EDM.
constexpr std::int32_t STAKEOUTAPPL_EDM_TOGGLE = 0;

// The answer 0 stands for a state without a dialog, such as the closed one; setState then leaves
// the present dialog alone.
std::int16_t stakeoutApplDialogIdOf(std::int32_t state)
{
    switch (state)
    {
    case StakeOutApplC::STATE_SETUP:
        return StakeOutApplC::SETUP_DIALOG;
    case StakeOutApplC::STATE_SETTINGS:
        return StoSettingsDlgC::DIALOG_ID;
    case StakeOutApplC::STATE_COMPUTE:
        return StoComputeDlgC::DIALOG_ID;
    case StakeOutApplC::STATE_COORD_VIEW:
        return StoCoordViewDlgC::DIALOG_ID;
    case StakeOutApplC::STATE_MANUAL_COORDS:
        return StoManualCoordEntryDlgC::DIALOG_ID;
    case StakeOutApplC::STATE_BEARING_DISTANCE:
        return StoManualBearingDistanceEntryDlgC::DIALOG_ID;
    default:
        return 0;
    }
}
} // namespace

// No dialog is built here: start creates the one for the set-up state.
StakeOutApplC::StakeOutApplC()
    : m_started(false), m_stateDialog(nullptr), m_setupCommand(CMD_KIND_USER, 0), m_state(STATE_SETUP)
{
    m_title.loadText(TITLE_TEXT);
}

StakeOutApplC::~StakeOutApplC()
{
    // The state is closed before stop runs, so that stop drops the dialogs instead of parking the
    // state dialog.
    if (m_state != STATE_CLOSED || m_started)
    {
        setState(STATE_CLOSED);
        stop();
    }
    // Whatever is still stacked goes with the application; the state
    // dialog only when the stack does not hold it.
    while (DialogAdgC* dialog = popDialog())
    {
        if (dialog == m_stateDialog)
            m_stateDialog = nullptr;
        delete dialog;
    }
    delete m_stateDialog;
    m_stateDialog = nullptr;
}

// The answer 0 means that the pair asks for no change of state. A compute command with result 2,
// for example, leads to the bearing and distance entry, while result 3 leads nowhere.
std::int32_t StakeOutApplC::nextStateOf(std::uint16_t kind, std::int32_t result)
{
    switch (kind)
    {
    case StoCmdC::KIND_SETTINGS_OPEN:
        return result == 1 ? STATE_SETTINGS : 0;
    case StoCmdC::KIND_SETTINGS:
        return result == 1 || result == 2 ? STATE_SETUP : 0;
    case StoCmdC::KIND_COMPUTE:
        if (result == 1)
            return STATE_MANUAL_COORDS;
        if (result == 2)
            return STATE_BEARING_DISTANCE;
        return result == 4 ? STATE_COORD_VIEW : 0;
    case StoCmdC::KIND_BEARING_DISTANCE:
    case StoCmdC::KIND_MANUAL_COORDS:
        return result == 1 || result == 2 ? STATE_COMPUTE : 0;
    case StoCmdC::KIND_COORD_VIEW:
        return result == 1 ? STATE_COMPUTE : 0;
    default:
        return 0;
    }
}

DialogAdgC* StakeOutApplC::createStateDialog(std::int32_t state)
{
    switch (state)
    {
    // Confirming the set-up yields m_setupCommand's kind, CMD_KIND_USER, which filterCommand
    // passes to onSetupConfirmed.
    case STATE_SETUP:
        return new InitDlgC(SETUP_DIALOG, &m_title, SETUP_START_SOFTKEY, &m_setupCommand, PROGRAM_CODE);
    case STATE_SETTINGS:
        return new StoSettingsDlgC(this);
    case STATE_COMPUTE:
        return new StoComputeDlgC(this);
    case STATE_COORD_VIEW:
        return new StoCoordViewDlgC(this);
    case STATE_MANUAL_COORDS:
        return new StoManualCoordEntryDlgC(this);
    case STATE_BEARING_DISTANCE:
        return new StoManualBearingDistanceEntryDlgC(this);
    default:
        return nullptr;
    }
}

void StakeOutApplC::setState(std::int32_t state)
{
    // The calculation is initialised on the way from the set-up into the work, not on a detour to
    // the settings or on closing. Set-up, settings, set-up, compute therefore runs init once.
    if (m_state == STATE_SETUP && state != STATE_SETUP && state != STATE_SETTINGS && state != STATE_CLOSED)
        m_calc.init();
    // This must look at the dialog being left, so it comes before m_stateDialog is exchanged. The
    // count is refreshed only if that dialog has a point search pending.
    if (m_state == STATE_COMPUTE)
        if (auto* compute = dynamic_cast<StoComputeDlgC*>(m_stateDialog);
            compute != nullptr && compute->getPendingAction() == StoComputeDlgC::ACTION_POINT_SEARCH)
            m_calc.m_lookup.updateCount();
    m_state = state;
    const std::int16_t dialogId = stakeoutApplDialogIdOf(state);
    // The closed state keeps the old dialog for stop or the destructor to remove. A dialog that
    // already has the wanted id is kept too, which lets start take up a parked one.
    if (dialogId == 0 || (m_stateDialog != nullptr && m_stateDialog->getId() == dialogId))
        return;
    // The dialog that goes is deleted by the command that replaces it; one
    // that was never stacked goes here.
    if (m_stateDialog != nullptr && !holdsDialog(m_stateDialog))
        delete m_stateDialog;
    m_stateDialog = createStateDialog(state);
}

void StakeOutApplC::answerReplace(CommandC*& command)
{
    // Call this only after setState, since the command carries whatever m_stateDialog holds then.
    // The old command is deleted here, so nothing read from it may be used afterwards.
    delete command;
    auto* replace = new DlgCmdC();
    replace->setOperation(m_stateDialog, DLG_OP_REPLACE);
    replace->setExecutor(this);
    command = replace;
}

bool StakeOutApplC::start()
{
    // Setting the same state again builds the dialog on the first start and changes nothing when a
    // parked one is waiting.
    setState(m_state);
    // A dialog already on the stack is not pushed twice. If the push fails, the stack has not
    // taken the dialog, so it is deleted here.
    if (m_stateDialog != nullptr && getTopDialog() != m_stateDialog && !holdsDialog(m_stateDialog))
        if (!pushDialog(m_stateDialog))
        {
            delete m_stateDialog;
            m_stateDialog = nullptr;
        }
    if (getTopDialog() != nullptr && !ApplicationC::start())
    {
        // A failed start takes the top dialog down again; the pointer is cleared first when it is
        // the state dialog, so that it does not dangle.
        DialogAdgC* popped = popDialog();
        if (popped == m_stateDialog)
            m_stateDialog = nullptr;
        delete popped;
        return false;
    }
    m_started = true;
    return true;
}

bool StakeOutApplC::stop()
{
    const bool stopped = UserApplicationC::stop();
    m_started = false;
    if (m_state == STATE_CLOSED)
    {
        // The state dialog may lie under others: each goes once.
        dropAllDialogs(*this, m_stateDialog);
        return stopped;
    }
    // The FNC menu lies above the state dialog and is removed first, so that the pop below reaches
    // the dialog to be parked.
    DialogAdgC* top = getTopDialog();
    if (top != nullptr && top->getId() == FNC_DIALOG)
        delete popDialog();
    // Parked: the state dialog stays ours and start pushes it again.
    top = getTopDialog();
    if (top != nullptr)
    {
        DialogAdgC* popped = popDialog();
        if (popped != m_stateDialog)
            delete popped;
    }
    return stopped;
}

bool StakeOutApplC::isTopDialogUsable() const
{
    // State 0 is no real state: nextStateOf uses it for no change.
    if (!ApplicationC::isTopDialogUsable() || m_state == 0)
        return false;
    if (m_stateDialog != nullptr && !m_stateDialog->isUsable())
        return false;
    // Once started and not closed, the application must have a dialog on top.
    return !m_started || m_state == STATE_CLOSED || getTopDialog() != nullptr;
}

bool StakeOutApplC::isPinDialogOnTop() const
{
    const DialogAdgC* top = getTopDialog();
    return top != nullptr && top->getId() == PIN_DIALOG;
}

void StakeOutApplC::handleEvent(EventC* event, CommandC*& command)
{
    // A null event counts as no event; it is still passed to the next handler.
    const std::int32_t type = event != nullptr ? event->getType() : UI_EVENT_NONE;
    if (EventHandlerC* next = getNextHandler())
        next->handleEvent(event, command);
    // The next handler has already had its turn. A key is examined here only if it left no
    // command, and a measurement in the compute state is then answered with a NopCmdC, unless the
    // PIN entry is on top.
    if (type == UI_EVENT_KEY)
        onKey(event, command);
    else if (type == UI_EVENT_MEASUREMENT && m_state == STATE_COMPUTE && command == nullptr && !isPinDialogOnTop())
        command = new NopCmdC();
    if (command != nullptr && command->getTarget() == nullptr)
        command->setTarget(this);
    filterCommand(command);
}

void StakeOutApplC::filterCommand(CommandC*& command)
{
    if (command == nullptr)
        return;
    const std::uint16_t kind = command->getKind();
    // The order matters: dialog commands get their executor even under the PIN entry, while the
    // PIN test must precede the user kind, or a user command of the PIN entry would pass for a
    // confirmed set-up.
    if (kind == CMD_KIND_DLG)
        fixDialogCommand(command);
    else if (isPinDialogOnTop())
        // The PIN entry's commands are its own: passed on untouched.
        ApplicationC::filterCommand(command);
    else if (kind == CMD_KIND_USER)
        onSetupConfirmed(command);
    else if (kind == StoCmdC::KIND_SETTINGS_OPEN || kind == StoCmdC::KIND_SETTINGS || kind == StoCmdC::KIND_COMPUTE ||
             kind == StoCmdC::KIND_BEARING_DISTANCE || kind == StoCmdC::KIND_COORD_VIEW ||
             kind == StoCmdC::KIND_MANUAL_COORDS)
        onStakeoutCommand(command);
    else
        ApplicationC::filterCommand(command);
}

void StakeOutApplC::onStakeoutCommand(CommandC*& command)
{
    const StoCmdC* sto = StoCmdC::fromCommand(command);
    if (sto == nullptr)
        return;
    // The next state is worked out while the command still exists, because answerReplace deletes
    // it and sto points into it.
    const std::int32_t next = nextStateOf(sto->getKind(), sto->getResult());
    if (next == 0)
        return;
    setState(next);
    answerReplace(command);
}

void StakeOutApplC::fixDialogCommand(CommandC*& command)
{
    DlgCmdC* dialogCommand = DlgCmdC::fromCommand(command);
    if (dialogCommand == nullptr)
        return;
    const DialogAdgC* top = getTopDialog();
    // With the FNC menu or the PIN entry on top, this application replaces any executor already
    // set; otherwise it only fills in a missing one.
    const bool menuOrPin = top != nullptr && (top->getId() == FNC_DIALOG || top->getId() == PIN_DIALOG);
    if (menuOrPin || dialogCommand->getExecutor() == nullptr)
        dialogCommand->setExecutor(this);
}

void StakeOutApplC::onKey(EventC* event, CommandC*& command)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    // A key that was already answered, or that belongs to the PIN entry, is left alone.
    if (key == nullptr || command != nullptr || isPinDialogOnTop())
        return;
    switch (key->getKeyCode())
    {
    case KEY_ESC:
        // ESC goes one level back: from a manual entry to compute, from compute to the set-up, and
        // from the set-up out of the program. In the settings and the coordinate view it gets no
        // answer here.
        if (m_state == STATE_SETUP)
        {
            // Closed before the end command goes out, so that a later stop drops the dialogs
            // rather than parking them.
            setState(STATE_CLOSED);
            auto* end = new ApplCmdC();
            end->setOperation(nullptr, APPL_OP_END);
            command = end;
        }
        else if (m_state == STATE_COMPUTE)
        {
            setState(STATE_SETUP);
            answerReplace(command);
        }
        else if (m_state == STATE_MANUAL_COORDS || m_state == STATE_BEARING_DISTANCE)
        {
            setState(STATE_COMPUTE);
            answerReplace(command);
        }
        return;
    case KEY_USER1:
    case KEY_USER2:
    {
        UserKeyFunctionsIC* functions = UserKeyFunctionsIC::instance();
        // Without the key functions there is nothing to run: the alarm sounds and the NopCmdC
        // marks the key as handled.
        if (functions == nullptr)
        {
            devBeepAlarm();
            command = new NopCmdC();
            return;
        }
        const std::int32_t function = functions->getUserKeyFunction(key->getKeyCode());
        if (function == STAKEOUTAPPL_EDM_TOGGLE)
        {
            // The toggle comes before the recomputation, so that the latter runs with the new
            // target mode already set.
            toggleEdmTargetMode(PROGRAM_CODE, true, false);
            m_calc.updateAndComputeAll();
            // The refresh answer is the set-up's confirmation command: on
            // the set-up it would start the stake-out.
            if (command == nullptr)
                command = m_state == STATE_SETUP ? static_cast<CommandC*>(new NopCmdC())
                                                 : new UserCmdC(CMD_KIND_USER, 0);
            return;
        }
        functions->runQuickFunction(function, PROGRAM_CODE, command);
        return;
    }
    case KEY_SYSTEM:
    {
        auto* open = new DlgCmdC();
        // Opened, not replaced: the state dialog remains on the stack beneath the menu, and the
        // state does not change.
        open->setOperation(new FncDlgC(PROGRAM_CODE, PROGRAM_CODE, STAKEOUTAPPL_FNC_CODING_SUB_ID), DLG_OP_OPEN);
        open->setTarget(this);
        open->setExecutor(this);
        command = open;
        return;
    }
    default:
        return;
    }
}

void StakeOutApplC::onSetupConfirmed(CommandC*& command)
{
    // The callback captures nothing and reaches this object through its program argument; the cast
    // holds because *this is what is passed in.
    InitDlgC::confirmSetup(
        *this, SETUP_DIALOG, true,
        [](ApplicationC& program) -> DialogAdgC* {
            auto& stakeout = static_cast<StakeOutApplC&>(program);
            // A point taken from a search before is no longer the target:
            // leaving the set-up runs init, which selects the first point of
            // the job (by the pattern "*" it sets) from the lookup's list.
            stakeout.m_calc.m_lookup.clearTakenFlag();
            // This step both runs init, as the state is still the set-up, and builds the compute
            // dialog returned below. The application keeps its own pointer to that dialog.
            stakeout.setState(STATE_COMPUTE);
            return stakeout.m_stateDialog;
        },
        command);
}
