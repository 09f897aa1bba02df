/*
 * Runs remote stake-out as a state machine with at most one dialog of its own, exchanged as
 * requests come in. A request that the next handler leaves unanswered is turned into a state by
 * onRemoteRequest, and setState removes the old dialog and pushes the new one. stop() saves the
 * state and start() returns to it. Statuses 188 and 250 are held at 1 from construction to
 * destruction.
 */
#include "app/online/RemoteStakeoutApplC.h"

#include "app/framework/DevFacade.h"
#include "app/framework/DialogAdgC.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/RemoteEvtC.h"
#include "app/framework/UserKeyFunctionsIC.h"
#include "app/online/RemoteWords.h"
#include "app/online/RsoCoordinateStakeoutDlgC.h"
#include "app/online/RsoGeometryStakeoutDlgC.h"
#include "app/online/RsoReceiveDataDlgC.h"
#include "app/services/PointIds.h"

namespace
{
const unsigned short RSO_STATUS_ACTIVE = 188;
const unsigned short RSO_STATUS_REMOTE_MODE = 250;
// Dialogs that may lie above the current one (the PIN and service boxes).
const std::int16_t RSO_OVERLAY_FIRST = 6000;
const std::int16_t RSO_OVERLAY_LAST = 6999;
} // namespace

// No dialog is created yet: the state chosen by the request waits in m_rememberedState until
// start() enters it.
RemoteStakeoutApplC::RemoteStakeoutApplC(std::int32_t requestCode)
    : m_handledCommand(CMD_KIND_USER, 0), m_started(false), m_state(STATE_NEW),
      m_rememberedState(stateOfStartRequest(requestCode)), m_current(nullptr)
{
    m_endCommand.setOperation(nullptr, APPL_OP_END);
    // The design point comes from the computer, never from the job.
    m_calc.m_selectOnInit = false;
    devSetStatus(RSO_STATUS_ACTIVE, 1);
    devSetStatus(RSO_STATUS_REMOTE_MODE, 1);
}

RemoteStakeoutApplC::~RemoteStakeoutApplC()
{
    // Remote mode ends with the application.
    devSetStatus(RSO_STATUS_ACTIVE, 0);
    devSetStatus(RSO_STATUS_REMOTE_MODE, 0);
    // The dialogs were built with a pointer to this application, so the current one is deleted
    // before the members, m_calc among them, are destroyed.
    if (m_state != STATE_CLOSED)
        setState(STATE_CLOSED);
    m_current = nullptr;
}

// A point number request opens the coordinate dialog here, whereas onRemoteRequest, with the
// application already running, changes just the number and keeps the state.
std::int32_t RemoteStakeoutApplC::stateOfStartRequest(std::int32_t requestCode)
{
    switch (requestCode)
    {
    case REMOTE_REQUEST_POINT_ID:
    case REMOTE_REQUEST_DESIGN_EN:
    case REMOTE_REQUEST_DESIGN_HEIGHT:
    case REMOTE_REQUEST_DESIGN_ENH:
        return STATE_COORDINATES;
    case REMOTE_REQUEST_DESIGN_POLAR:
    case REMOTE_REQUEST_DESIGN_POLAR_HEIGHT:
        return STATE_POLAR;
    default:
        return STATE_WAITING;
    }
}

// The caller owns the new dialog until pushDialog accepts it. States without a dialog give null.
DialogAdgC* RemoteStakeoutApplC::createDialog(std::int32_t state)
{
    switch (state)
    {
    case STATE_WAITING:
        return new RsoReceiveDataDlgC(this);
    case STATE_COORDINATES:
        return new RsoCoordinateStakeoutDlgC(this);
    case STATE_POLAR:
        return new RsoGeometryStakeoutDlgC(this);
    default:
        return nullptr;
    }
}

bool RemoteStakeoutApplC::isFunctionMenuOnTop() const
{
    const DialogAdgC* top = getTopDialog();
    return top != nullptr && top->getId() == FNC_DIALOG;
}

void RemoteStakeoutApplC::dropCurrentDialog()
{
    if (m_current == nullptr)
        return;
    // Whatever lies above it goes first (the function-key menu is gone already).
    while (getTopDialog() != nullptr && getTopDialog() != m_current)
        delete popDialog();
    // popDialog only takes the dialog off the stack; deleting it is a separate step. If the
    // current dialog is not on the stack at all, the loop above has emptied it and the delete
    // below still frees the dialog.
    if (getTopDialog() == m_current)
        popDialog();
    delete m_current;
    m_current = nullptr;
}

// The function menu goes first, then the old dialog, and only then is the new state entered.
// Asking for the state already in force therefore rebuilds its dialog. m_state is set before the
// push, so it holds the new state even when the push fails and false is returned.
bool RemoteStakeoutApplC::setState(std::int32_t state)
{
    if (isFunctionMenuOnTop())
        delete popDialog();
    if (m_state == STATE_WAITING || m_state == STATE_COORDINATES || m_state == STATE_POLAR)
        dropCurrentDialog();
    m_state = state;
    switch (state)
    {
    case STATE_INITIALISED:
        m_calc.init();
        return m_current == nullptr;
    case STATE_WAITING:
    case STATE_COORDINATES:
    case STATE_POLAR:
    {
        DialogAdgC* dialog = createDialog(state);
        // A refused dialog was not taken over by the stack and has to be deleted here; m_current
        // stays null.
        if (!pushDialog(dialog))
        {
            delete dialog;
            return false;
        }
        m_current = dialog;
        return getTopDialog() == dialog;
    }
    case STATE_CLOSED:
    {
        const bool had = m_current != nullptr;
        dropCurrentDialog();
        return had;
    }
    default:
        return false;
    }
}

// A second start without a stop between is refused. The first start passes through
// STATE_INITIALISED so that m_calc.init() runs before a dialog uses it: a polar request goes from
// state 0 to 1 to 5. A restart after STATE_CLOSED skips that step and goes straight to the
// remembered state.
bool RemoteStakeoutApplC::start()
{
    if (m_started)
        return false;
    m_started = true;
    bool changed = false;
    if (m_state == STATE_NEW)
        changed = setState(STATE_INITIALISED) && setState(m_rememberedState);
    else if (m_state == STATE_CLOSED)
        changed = setState(m_rememberedState);
    if (!changed)
        return false;
    if (getTopDialog() != nullptr && !ApplicationC::start())
    {
        // When the base class cannot start, the top dialog is removed again, and m_current is
        // cleared if it was that dialog, so that it does not point to freed memory.
        DialogAdgC* popped = popDialog();
        if (popped == m_current)
            m_current = nullptr;
        delete popped;
        return false;
    }
    return true;
}

bool RemoteStakeoutApplC::stop()
{
    const bool stopped = UserApplicationC::stop();
    if (m_state != STATE_CLOSED)
    {
        // Has to be saved before setState overwrites m_state with STATE_CLOSED; otherwise the next
        // start would have no dialog to return to.
        m_rememberedState = m_state;
        setState(STATE_CLOSED);
    }
    m_started = false;
    return stopped;
}

// The top dialog has to be the current one, the function menu (4000) or an overlay from 6000 to
// 6999; 7000 would fail. The current dialog must be usable even when it is covered.
bool RemoteStakeoutApplC::isTopDialogUsable() const
{
    if (!ApplicationC::isTopDialogUsable())
        return false;
    if (m_current != nullptr && !m_current->isUsable())
        return false;
    const DialogAdgC* top = getTopDialog();
    const bool above = top != nullptr && (top->getId() == FNC_DIALOG ||
                                          (top->getId() >= RSO_OVERLAY_FIRST && top->getId() <= RSO_OVERLAY_LAST));
    if (top != m_current && !above)
        return false;
    // The remembered state is tested, not m_state; STATE_NEW and STATE_CLOSED fail.
    return m_rememberedState == STATE_INITIALISED || m_rememberedState == STATE_WAITING ||
           m_rememberedState == STATE_COORDINATES || m_rememberedState == STATE_POLAR;
}

void RemoteStakeoutApplC::handleEvent(EventC* event, CommandC*& command)
{
    const std::int32_t type = event != nullptr ? event->getType() : UI_EVENT_NONE;
    if (type != UI_EVENT_KEY && type != UI_EVENT_REMOTE)
    {
        UserApplicationC::handleEvent(event, command);
        return;
    }
    // The next handler has the first say; a key or request is handled here only if no command came
    // back.
    if (EventHandlerC* next = getNextHandler())
        next->handleEvent(event, command);
    if (command == nullptr)
    {
        if (type == UI_EVENT_KEY)
            onKey(event, command);
        else if (const RemoteEvtC* request = RemoteEvtC::fromEvent(event))
            onRemoteRequest(request->getCode(), command);
    }
    if (command != nullptr && command->getTarget() == nullptr)
        command->setTarget(this);
    filterCommand(command);
}

void RemoteStakeoutApplC::onKey(EventC* event, CommandC*& command)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    if (key == nullptr)
        return;
    switch (key->getKeyCode())
    {
    case KEY_USER1:
    case KEY_USER2:
        // runQuickFunction receives command by reference and can fill it. Without an instance the
        // key stays unanswered.
        if (UserKeyFunctionsIC* functions = UserKeyFunctionsIC::instance())
            functions->runQuickFunction(functions->getUserKeyFunction(key->getKeyCode()), PROGRAM_CODE, command);
        return;
    case KEY_SYSTEM:
        openFunctionMenu(command);
        return;
    default:
        return;
    }
}

void RemoteStakeoutApplC::openFunctionMenu(CommandC*& command)
{
    // The menu lives above the links: it comes through the user keys' slot.
    UserKeyFunctionsIC* functions = UserKeyFunctionsIC::instance();
    DialogAdgC* menu = functions != nullptr ? functions->createFunctionMenu(PROGRAM_CODE, PROGRAM_CODE, FNC_CODING_SUB_ID)
                                            : nullptr;
    // With no menu available command stays null, so the key counts as not handled.
    if (menu == nullptr)
        return;
    auto* open = new DlgCmdC();
    open->setOperation(menu, DLG_OP_OPEN);
    open->setExecutor(this);
    command = open;
}

// Design requests open the matching dialog afresh, and the station, direction, scale and reset
// requests return to the waiting screen. Each case leaves a command behind, which marks the
// request as taken.
void RemoteStakeoutApplC::onRemoteRequest(std::int32_t code, CommandC*& command)
{
    switch (code)
    {
    case REMOTE_REQUEST_POINT_ID:
        setNextFreePointId(m_calc.m_targetId, 0, false);
        break;
    case REMOTE_REQUEST_DESIGN_EN:
    case REMOTE_REQUEST_DESIGN_HEIGHT:
    case REMOTE_REQUEST_DESIGN_ENH:
        setState(STATE_COORDINATES);
        break;
    case REMOTE_REQUEST_DESIGN_POLAR:
    case REMOTE_REQUEST_DESIGN_POLAR_HEIGHT:
        setState(STATE_POLAR);
        break;
    case REMOTE_REQUEST_STATION:
    case REMOTE_REQUEST_HZ:
    case REMOTE_REQUEST_SCALE:
    case REMOTE_REQUEST_RESET:
        setState(STATE_WAITING);
        break;
    case REMOTE_REQUEST_END:
        // The state is closed before the end command goes out, so filterCommand finds STATE_CLOSED
        // and does not close a second time.
        setState(STATE_CLOSED);
        command = m_endCommand.clone();
        return;
    default:
        // Taken without an action: left unanswered, the main object would
        // end the application and remote mode with it.
        command = new NopCmdC();
        return;
    }
    // A clone is handed out so that the member itself stays with the application for the next
    // request.
    command = m_handledCommand.clone();
}

void RemoteStakeoutApplC::filterCommand(CommandC*& command)
{
    if (command == nullptr)
        return;
    if (command->getKind() == CMD_KIND_APPL)
    {
        const ApplCmdC* end = static_cast<const ApplCmdC*>(command);
        // An end command without an application is taken as meant for this one; one naming another
        // application leaves the dialog open.
        const bool ours = end->getApplication() == nullptr || end->getApplication() == this;
        // The dialog is closed before the application ends.
        if (ours && end->getOperation() == APPL_OP_END && m_state != STATE_CLOSED)
            setState(STATE_CLOSED);
        UserApplicationC::filterCommand(command);
        return;
    }
    if (command->getKind() == CMD_KIND_DLG)
    {
        DlgCmdC* dialogCommand = DlgCmdC::fromCommand(command);
        // The executor becomes this application when none is set, or in any case while the
        // function menu is on top. Other dialog commands keep the executor they came with.
        if (dialogCommand != nullptr && (isFunctionMenuOnTop() || dialogCommand->getExecutor() == nullptr))
        {
            dialogCommand->setExecutor(this);
            bindDlgCmdExecutor(command, this);
        }
        return;
    }
    UserApplicationC::filterCommand(command);
}
