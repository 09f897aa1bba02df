/*
 * Runs the road program as a state machine in which a state's dialog is created on entry and
 * deleted on leaving. Keys go to the dialog first and then to the program; the resulting commands
 * meet in filterCommand, which sorts them by kind. A dialog's result is looked up in a transition
 * table, and switchToState carries out the change. m_state, m_slots, m_current and the dialog
 * stack must agree, so changes of state go through switchToState, apart from the return from
 * STATE_HIDDEN in resumeState. stop remembers the state for the next start.
 */
#include "app/programs/iproad/RodApplC.h"

#include "app/framework/DevFacade.h"
#include "app/framework/DialogAdgC.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/UserDlgCmdC.h"
#include "app/framework/UserKeyFunctionsIC.h"
#include "app/menus/EdmTargetToggle.h"
#include "app/menus/FncDlgC.h"
#include "app/menus/InitDlgC.h"
#include "app/programs/iproad/RodCHMDlgC.h"
#include "app/programs/iproad/RodCSPDlgC.h"
#include "app/programs/iproad/RodCenterSideDlgC.h"
#include "app/programs/iproad/RodEHIDlgC.h"
#include "app/programs/iproad/RodECPDlgC.h"
#include "app/programs/iproad/RodEHPDlgC.h"
#include "app/programs/iproad/RodEditMenuDlgC.h"
#include "app/programs/iproad/RodLayoutMenuDlgC.h"
#include "app/programs/iproad/RodMainMenuDlgC.h"
#include "app/programs/iproad/RodMenuDlgC.h"
#include "app/programs/iproad/RodSRPDlgC.h"
#include "app/programs/iproad/RodSurveyCrsDlgC.h"
#include "app/programs/iproad/RodTransmitDlgC.h"
#include "app/programs/iproad/RodVCPDlgC.h"
#include "app/programs/iproad/RodVHIDlgC.h"
#include "app/programs/iproad/RodVHPDlgC.h"
#include "app/programs/iproad/RodVPMDlgC.h"
#include "app/programs/traverse/setsofangles/SoaMsgBoxes.h"
#include "app/services/InfoRs232DlgC.h"

namespace
{
constexpr unsigned short RODAPPL_RECORDS_TO_SERIAL = 76;
constexpr std::int32_t RODAPPL_QUICK_TARGET_MODE = 0;
// Serves both as "no transition" and as "sender not found".
constexpr std::int32_t RODAPPL_NO_STATE = -1;

// The next state for a dialog's result value: senders by state, then the
// values 1, 4 (back), 10 (by the menu's selection index) 13 and 16.
struct RodTransitionT
{
    std::int32_t sender;
    std::int32_t onOne;
    std::int32_t onBack;
    std::int32_t onChosen[4];
    std::int32_t onThirteen;
    std::int32_t onSixteen;
};

constexpr std::int32_t N = RODAPPL_NO_STATE;
// One row for each sending state. From the main menu, value 10 with selection 2 leads to state 6
// and value 4 leads to state 2. The set-up has no row because onSetupFinished deals with it.
const RodTransitionT RODAPPL_TRANSITIONS[] = {
    {RodApplC::STATE_MAIN_MENU, N, 2, {4, 5, 6, 16}, N, N},
    {RodApplC::STATE_EDIT_MENU, N, 3, {5, 2, 9, 11}, N, N},
    {RodApplC::STATE_LAYOUT_MENU, N, 3, {8, 7, N, N}, N, N},
    {RodApplC::STATE_TRANSMIT, N, 3, {N, N, N, N}, 3, N},
    {RodApplC::STATE_SURVEY_CRS, N, 5, {N, N, N, N}, 5, N},
    {RodApplC::STATE_CENTER_SIDE, N, 5, {N, N, N, N}, 5, N},
    {RodApplC::STATE_VIEW_FIXED, 10, 4, {N, N, N, N}, N, N},
    {RodApplC::STATE_EDIT_FIXED, N, 9, {N, N, N, N}, 4, N},
    {RodApplC::STATE_METHOD_MENU, 14, 4, {12, 12, 12, 12}, N, N},
    {RodApplC::STATE_VIEW_PRINCIPAL, 13, 11, {N, N, N, N}, N, N},
    {RodApplC::STATE_EDIT_PRINCIPAL, N, 12, {N, N, N, N}, N, 4},
    {RodApplC::STATE_VIEW_IP, 15, 11, {N, N, N, N}, N, N},
    {RodApplC::STATE_EDIT_IP, N, 14, {N, N, N, N}, N, 4},
    {RodApplC::STATE_POINTS_MENU, 18, 3, {17, 17, 17, 17}, N, N},
    {RodApplC::STATE_STAKE_RESULTS, N, 16, {N, N, N, N}, N, N},
    {RodApplC::STATE_CROSS_SECTION_POINTS, N, 16, {N, N, N, N}, N, N},
};

std::int32_t rodApplNextState(std::int32_t sender, std::int32_t value, std::int32_t selection)
{
    for (const RodTransitionT& row : RODAPPL_TRANSITIONS)
    {
        if (row.sender != sender)
            continue;
        switch (value)
        {
        case 1:
            return row.onOne;
        case 4:
            return row.onBack;
        case 10:
            // A selection outside 0 to 3, such as the -1 of a dialog that is no menu, takes the
            // first entry.
            return row.onChosen[selection >= 0 && selection < 4 ? selection : 0];
        case 13:
            return row.onThirteen;
        case 16:
            return row.onSixteen;
        default:
            return N;
        }
    }
    return N;
}
} // namespace

// STATE_NEW with the set-up as saved state makes the first start open the set-up dialog.
RodApplC::RodApplC()
    : m_slots{}, m_current(nullptr), m_endCommand(), m_running(0), m_state(STATE_NEW), m_savedState(STATE_SETUP),
      m_fncOverlay(nullptr), m_setupCommand(CMD_KIND_USER, 0)
{
    // A template for ending the program: onEscape sends clones of it, aimed at the program itself.
    m_endCommand.setOperation(this, APPL_OP_END);
    m_endCommand.setTarget(this);
    m_title.loadText(TITLE_TEXT);
    m_spare.clear();
}

RodApplC::~RodApplC()
{
    // Leaves the current state in the regular way first, so that its dialog is off the stack
    // before it is deleted.
    if (m_running != 0 || m_state != STATE_CLOSED)
    {
        switchToState(STATE_CLOSED);
        m_running = 0;
    }
    closeCurrentDialog();
    // Whatever is still stacked belongs to no slot any more, so it is deleted straight from the
    // stack.
    while (getTopDialog() != nullptr)
        delete popDialog();
}

// ---------------------------------------------------------------- states

DialogAdgC* RodApplC::createDialog(std::int32_t state)
{
    switch (state)
    {
    case STATE_SETUP:
        // The set-up is given the addresses of m_title and m_setupCommand. Both are members and
        // outlive the dialog, which the destructor body deletes.
        return new InitDlgC(SETUP_DIALOG, &m_title, START_SOFTKEY, &m_setupCommand, PROGRAM_CODE);
    case STATE_MAIN_MENU:
        return new RodMainMenuDlgC();
    case STATE_EDIT_MENU:
        return new RodEditMenuDlgC();
    case STATE_LAYOUT_MENU:
        return new RodLayoutMenuDlgC();
    case STATE_METHOD_MENU:
        return new RodCHMDlgC();
    case STATE_VIEW_PRINCIPAL:
        return new RodVHPDlgC(this);
    case STATE_EDIT_PRINCIPAL:
        return new RodEHPDlgC(this);
    case STATE_VIEW_IP:
        return new RodVHIDlgC(this);
    case STATE_EDIT_IP:
        return new RodEHIDlgC(this);
    case STATE_POINTS_MENU:
        return new RodVPMDlgC();
    case STATE_SURVEY_CRS:
        return new RodSurveyCrsDlgC(this);
    case STATE_CENTER_SIDE:
        return new RodCenterSideDlgC(this);
    case STATE_STAKE_RESULTS:
        return new RodSRPDlgC(this);
    case STATE_CROSS_SECTION_POINTS:
        return new RodCSPDlgC(this);
    case STATE_TRANSMIT:
        return new RodTransmitDlgC();
    case STATE_VIEW_FIXED:
        return new RodVCPDlgC();
    case STATE_EDIT_FIXED:
        return new RodECPDlgC();
    // A state without a dialog yields null, which switchToState reports as a failure if the state
    // has a slot.
    default:
        return nullptr;
    }
}

bool RodApplC::isStateBuilt(std::int32_t state)
{
    // A range test on the state number, which relies on the states with dialogs being numbered
    // without a break.
    return state >= STATE_SETUP && state <= STATE_CROSS_SECTION_POINTS;
}

void RodApplC::removeFncOverlay()
{
    // The menu is deleted only while it is the top dialog; the pointer is forgotten in either
    // case.
    if (m_fncOverlay != nullptr && getTopDialog() == static_cast<DialogAdgC*>(m_fncOverlay))
        delete popDialog();
    m_fncOverlay = nullptr;
}

// Empties all slots, including one whose dialog waits off the stack. Dialogs on top are popped
// before they are deleted, so the stack is not left pointing at them.
void RodApplC::closeCurrentDialog()
{
    removeFncOverlay();
    if (m_current != nullptr && getTopDialog() == m_current)
        popDialog();
    for (DialogAdgC*& dialog : m_slots)
    {
        if (dialog != nullptr && getTopDialog() == dialog)
            popDialog();
        delete dialog;
        dialog = nullptr;
    }
    m_current = nullptr;
}

// Leaves the old state, then enters the new one. Switching to the state already active rebuilds
// its dialog, because the slot is emptied before it is filled again. True means the old dialog
// left the stack and, for a state with a dialog, that the new one is on top.
bool RodApplC::switchToState(std::int32_t state)
{
    removeFncOverlay();
    bool closed = true;
    if (hasSlot(m_state))
    {
        DialogAdgC*& own = slotOf(m_state);
        // The set-up (or the main menu) waits off the stack while another
        // application started from it runs.
        const bool keep = state == STATE_HIDDEN && (m_state == STATE_SETUP || m_state == STATE_MAIN_MENU);
        // A dialog that goes must be off the stack: what was opened over it
        // goes first, each once.
        while (!keep && own != nullptr && holdsDialog(own) && getTopDialog() != own)
        {
            DialogAdgC* above = popDialog();
            // A popped dialog may itself sit in a slot. Clearing that slot and m_current prevents
            // a second delete and a dangling pointer.
            for (DialogAdgC*& slot : m_slots)
                if (slot == above)
                    slot = nullptr;
            if (m_current == above)
                m_current = nullptr;
            delete above;
        }
        if (own != nullptr && getTopDialog() == own)
            popDialog();
        // Checked while own still points at the dialog, as the block below may delete it.
        closed = own == nullptr || !holdsDialog(own);
        // For a kept dialog both the slot and m_current stay set; resumeState needs them to push
        // it again.
        if (!keep)
        {
            if (m_current == own)
                m_current = nullptr;
            delete own;
            own = nullptr;
        }
    }
    // Set before the new dialog is built, so the state has changed even when the push below fails.
    m_state = state;
    if (hasSlot(state))
    {
        DialogAdgC*& own = slotOf(state);
        // A dialog already in the slot is pushed again instead of being built anew.
        if (own == nullptr)
            own = createDialog(state);
        m_current = own;
        if (own == nullptr || !pushDialog(own))
            return false;
        return closed && getTopDialog() == own;
    }
    switch (state)
    {
    case STATE_INITIAL:
        return closed && m_current == nullptr;
    case STATE_CLOSED:
        // Also deletes a dialog kept for STATE_HIDDEN, which is not on the stack.
        closeCurrentDialog();
        return closed;
    default:
        return closed;
    }
}

// Brings a dialog back for start, by one of three routes: first run, return from another
// application, or restart after a stop.
void RodApplC::resumeState()
{
    if (m_state == STATE_NEW)
    {
        switchToState(STATE_INITIAL);
        switchToState(m_savedState);
    }
    else if (m_state == STATE_HIDDEN)
    {
        // If the push fails, the state remains STATE_HIDDEN and the dialog stays in its slot.
        if (m_current != nullptr && pushDialog(m_current))
        {
            // Back in the state whose dialog was kept.
            for (std::int32_t state = STATE_SETUP; state <= STATE_MAIN_MENU; ++state)
                if (slotOf(state) == m_current)
                    m_state = state;
        }
    }
    else if (m_state == STATE_CLOSED)
    {
        switchToState(m_savedState);
    }
}

// Refuses a second start while running. The dialog is put on the stack before the base class
// starts and is popped again if that start fails.
bool RodApplC::start()
{
    if (m_running != 0)
        return false;
    m_running = 1;
    resumeState();
    if (ApplicationC::start())
        return true;
    if (getTopDialog() != nullptr)
        popDialog();
    return false;
}

// A hidden state is left alone, so that its waiting dialog is still there when the program
// resumes.
bool RodApplC::stop()
{
    const bool stopped = UserApplicationC::stop();
    if (m_state != STATE_HIDDEN && m_state != STATE_CLOSED)
    {
        // The next start rebuilds this state's dialog from scratch.
        m_savedState = m_state;
        switchToState(STATE_CLOSED);
    }
    m_running = 0;
    return stopped;
}

// Beyond the base class's test, any dialog in a slot must be usable and be the current one, so two
// filled slots already count as unusable.
bool RodApplC::isTopDialogUsable() const
{
    if (!ApplicationC::isTopDialogUsable())
        return false;
    for (std::int32_t state = STATE_SETUP; state <= STATE_CROSS_SECTION_POINTS; ++state)
    {
        const DialogAdgC* dialog = slotOf(state);
        if (dialog != nullptr && (!dialog->isUsable() || dialog != m_current))
            return false;
    }
    return true;
}

bool RodApplC::hasTopDialog() const
{
    return getTopDialog() != nullptr;
}

bool RodApplC::isSetupOnTop() const
{
    const DialogAdgC* setup = slotOf(STATE_SETUP);
    return setup != nullptr && getTopDialog() == setup;
}

// ---------------------------------------------------------------- keys

void RodApplC::handleEvent(EventC* event, CommandC*& command)
{
    if (KeyEvtC::fromEvent(event) == nullptr)
    {
        UserApplicationC::handleEvent(event, command);
        return;
    }
    // Noted before the key is passed on, since handling it may change what is on top.
    const bool setupBelow = isSetupOnTop();
    // The dialog has the first say; onKey acts only if no command came back.
    if (EventHandlerC* next = getNextHandler())
        next->handleEvent(event, command);
    // The set-up panel answers escape with an end command of its own: the
    // program asks first, as on its other dialogs.
    const ApplCmdC* panelEnd = toApplCmd(command);
    if (setupBelow && panelEnd != nullptr && panelEnd->getOperation() == APPL_OP_END &&
        KeyEvtC::fromEvent(event)->getKeyCode() == KEY_ESC)
    {
        delete command;
        command = nullptr;
    }
    if (command == nullptr)
        onKey(event, command);
    // filterCommand tells senders apart by target, so a command without one is taken as the
    // program's own.
    if (command != nullptr && command->getTarget() == nullptr)
        command->setTarget(this);
    filterCommand(command);
}

void RodApplC::onKey(EventC* event, CommandC*& command)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    // A command already present means the key has been dealt with.
    if (key == nullptr || command != nullptr)
        return;
    switch (key->getKeyCode())
    {
    case KEY_USER1:
    case KEY_USER2:
        onUserKey(key->getKeyCode(), command);
        return;
    case KEY_ESC:
        onEscape(command);
        return;
    case KEY_SYSTEM:
        openFncMenu(command);
        return;
    default:
        return;
    }
}

void RodApplC::onUserKey(std::int32_t keyCode, CommandC*& command)
{
    UserKeyFunctionsIC* functions = UserKeyFunctionsIC::instance();
    // Without the user key service the key has no effect and no command is made.
    if (functions == nullptr)
        return;
    const std::int32_t function = functions->getUserKeyFunction(keyCode);
    if (function != RODAPPL_QUICK_TARGET_MODE)
    {
        // Whatever the function leaves (or nothing): never the exit question.
        functions->runQuickFunction(function, PROGRAM_CODE, command);
        return;
    }
    toggleEdmTargetMode(PROGRAM_CODE, true, false);
    // Read again after the target mode has been switched, so that m_data does not keep the earlier
    // values.
    m_data.readStationValues();
    m_data.readTargetValues();
    if (command == nullptr)
    {
        // Consumes the key; aimed at the program, it changes no state.
        command = new UserCmdC(CMD_KIND_USER, 0);
        command->setTarget(this);
    }
}

void RodApplC::onEscape(CommandC*& command)
{
    RodExitMsgBoxC box;
    // Any answer but 1 stays in the program; the inert command still uses up the key.
    if (box.run() != 1)
    {
        replaceWithInert(command);
        return;
    }
    // On the set-up, yes ends the program; on any other dialog it leads back to the set-up.
    if (isSetupOnTop())
    {
        delete command;
        // A clone, because commands are deleted after use and m_endCommand is a member. Its target
        // is the program, so onApplicationCommand then closes the state.
        command = m_endCommand.clone();
        return;
    }
    replaceWithInert(command);
    switchToState(STATE_SETUP);
}

// The menu is not pushed here: the command asks the program, as executor, to open it. m_fncOverlay
// is set at once so that onDialogCommand and removeFncOverlay can recognise it.
void RodApplC::openFncMenu(CommandC*& command)
{
    m_fncOverlay = new FncDlgC(PROGRAM_CODE, PROGRAM_CODE, FNC_CODING_SUB_ID);
    auto* open = new DlgCmdC(FNC_DIALOG);
    open->setOperation(m_fncOverlay, DLG_OP_OPEN);
    open->setExecutor(this);
    open->setTarget(this);
    command = open;
}

// ---------------------------------------------------------------- commands

void RodApplC::replaceWithInert(CommandC*& command)
{
    delete command;
    command = new NopCmdC();
}

void RodApplC::filterCommand(CommandC*& command)
{
    if (command == nullptr)
        return;
    // The kind decides the handler, and onDialogResult casts the command on the strength of this
    // test.
    switch (command->getKind())
    {
    case CMD_KIND_APPL:
        onApplicationCommand(command);
        return;
    case CMD_KIND_DLG:
        onDialogCommand(command);
        return;
    case CMD_KIND_USER:
        onSetupFinished(command);
        return;
    case CMD_KIND_USER_DLG:
        onDialogResult(command);
        return;
    default:
        UserApplicationC::filterCommand(command);
        return;
    }
}

void RodApplC::onApplicationCommand(CommandC*& command)
{
    EventHandlerC* target = command->getTarget();
    if (target == this)
    {
        // The program is ending.
        switchToState(STATE_CLOSED);
        return;
    }
    DialogAdgC* top = getTopDialog();
    // Application commands that do not come from the top dialog pass through unchanged.
    if (top == nullptr || target != top)
        return;
    const ApplCmdC* appl = toApplCmd(command);
    const bool end = appl != nullptr && appl->getOperation() == APPL_OP_END;
    const bool fromSetup = isSetupOnTop();
    if (!end)
    {
        // Another application from the set-up (a station set-up, the job
        // choice): the set-up waits off the stack until the program resumes.
        if (fromSetup)
            switchToState(STATE_HIDDEN);
        return;
    }
    // An end request from the set-up goes on untouched and without a question. For escape,
    // handleEvent has already replaced it with the question in onEscape.
    if (fromSetup)
        return;
    // An end request from a program dialog is turned into the exit question.
    RodExitMsgBoxC box;
    const bool leave = box.run() == 1;
    replaceWithInert(command);
    if (leave)
        switchToState(STATE_SETUP);
}

void RodApplC::onDialogCommand(CommandC*& command)
{
    DlgCmdC* dialog = DlgCmdC::fromCommand(command);
    if (dialog == nullptr)
        return;
    // A close makes the program forget the menu, so that removeFncOverlay does not look for it
    // later.
    const bool overlay = m_fncOverlay != nullptr && dialog->getDialog() == static_cast<DialogAdgC*>(m_fncOverlay);
    if (overlay && dialog->getOperation() == DLG_OP_CLOSE)
        m_fncOverlay = nullptr;
    // The menu's commands are carried out by the program even if they name another executor; other
    // dialogs keep theirs.
    if (overlay || dialog->getExecutor() == nullptr)
        dialog->setExecutor(this);
}

void RodApplC::onSetupFinished(CommandC*& command)
{
    auto* setup = dynamic_cast<InitDlgC*>(slotOf(STATE_SETUP));
    EventHandlerC* from = command->getTarget();
    const AdgetC* sender = toAdget(from);
    // The command must carry value 0, as m_setupCommand does, and come from the set-up or its
    // softkey bar while the set-up is on top. The command made in onUserKey has the same kind and
    // value, but its target is the program, so it fails this test.
    const bool fromSetup = setup != nullptr && getTopDialog() == setup && command->getValue() == 0 &&
                           (from == setup || (sender != nullptr && sender->getId() == InitDlgC::SOFTKEY_BAR));
    if (!fromSetup)
    {
        UserApplicationC::filterCommand(command);
        return;
    }
    delete command;
    command = nullptr;
    // This program's own answer to the set-up, not the shared one: it stores
    // no station or orientation the set-up left unset, and tells of records
    // going to the serial interface whenever status 76 is set, whatever else
    // is set.
    short toSerial = 0;
    // When devGetStatus returns non-zero, the set-up's flags decide: FLAG_TO_JOB set gives 0,
    // otherwise 1.
    if (devGetStatus(RODAPPL_RECORDS_TO_SERIAL, toSerial) != 0)
        toSerial = (setup->getSetupFlags() & InitDlgC::FLAG_TO_JOB) != 0 ? 0 : 1;
    // After the notice the set-up stays open and the main menu is not entered.
    if (toSerial != 0)
    {
        InfoRs232DlgC box;
        box.run();
        return;
    }
    // Without a job the set-up simply remains on top.
    if ((setup->getSetupFlags() & InitDlgC::FLAG_JOB) != 0)
        switchToState(STATE_MAIN_MENU);
}

void RodApplC::onDialogResult(CommandC*& command)
{
    auto* result = static_cast<UserDlgCmdC*>(command);
    EventHandlerC* target = command->getTarget();
    std::int32_t sender = RODAPPL_NO_STATE;
    // Finds the state whose dialog sent the result; an empty slot can't match, even for a null
    // target.
    for (std::int32_t state = STATE_SETUP; state <= STATE_CROSS_SECTION_POINTS; ++state)
        if (slotOf(state) != nullptr && target == slotOf(state))
            sender = state;
    if (sender == RODAPPL_NO_STATE)
    {
        UserApplicationC::filterCommand(command);
        return;
    }
    std::int32_t selection = -1;
    // Read now, because the switch at the end deletes the menu.
    if (const auto* menu = dynamic_cast<const RodMenuDlgC*>(slotOf(sender)))
        selection = menu->getSelection();
    const std::int32_t next = rodApplNextState(sender, result->getDialogValue(), selection);
    // result points at the command deleted here, so its value has to be looked up beforehand.
    replaceWithInert(command);
    // The table has no transition for this value: the dialog stays and the result is used up.
    if (next == RODAPPL_NO_STATE)
        return;
    if (!isStateBuilt(next))
    {
        // A state without a dialog of its own: the menu stays.
        devBeepAlarm();
        return;
    }
    switchToState(next);
}
