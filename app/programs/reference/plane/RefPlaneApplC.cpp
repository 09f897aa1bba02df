/*
 * Runs the reference plane as a numbered step machine: set-up, plane points, measured point,
 * result, stake-out. Keys and dialog commands that change the step go through goToStep: leaveStep
 * takes or stores what the old step produced and may redirect the target, then enterStep sets the
 * step and makes its dialog. showStep wraps that dialog in a replace command, or shows the current
 * one again. The dialogs share one RefPlaneStateT holding points, slot index and step, so it must
 * outlive them. stop parks the dialog; start brings it back, first taking a point that a search
 * delivered.
 */
#include "app/programs/reference/plane/RefPlaneApplC.h"

#include "app/framework/ApplCmdC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DialogAdgC.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/EventC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/QuillIC.h"
#include "app/framework/UserDlgCmdC.h"
#include "app/framework/UserKeyFunctionsIC.h"
#include "app/menus/FncDlgC.h"
#include "app/menus/InitDlgC.h"
#include "app/programs/reference/plane/RefPlaneStateT.h"
#include "app/programs/reference/plane/RepBasePtDlgC.h"
#include "app/programs/reference/plane/RepMsgBoxes.h"
#include "app/programs/reference/plane/RepResDlgC.h"
#include "app/programs/reference/plane/RepStoDlgC.h"
#include "app/services/MeasuredValues.h"
#include "app/services/RepMsgPointIdenticalDlgC.h"

namespace
{
// The measuring command 3 with stop: no distance runs into the program.
constexpr std::int32_t REFPLANE_STOP_DISTANCE = 3;

// The cast is unchecked, so it holds only for a RefPlaneApplC, such as the *this that
// onUserCommand hands to confirmSetup.
RefPlaneApplC& refPlaneOf(ApplicationC& program)
{
    return static_cast<RefPlaneApplC&>(program);
}
} // namespace

RefPlaneApplC::RefPlaneApplC()
    : m_state(getRefPlaneState()), m_parked(nullptr), m_setupCommand(CMD_KIND_USER, 0), m_resultStored(0)
{
    m_title.loadText(TITLE_TEXT);
    // Step 1 has no dialog: leaveStep turns it into step 2 whatever the target, so the first
    // goToStep enters the set-up.
    m_state->step = 1;
    devMeasDist(static_cast<TMC_MEASURE_PRG>(REFPLANE_STOP_DISTANCE), true);
}

RefPlaneApplC::~RefPlaneApplC()
{
    // The loop below reaches only stacked dialogs, so the parked one is deleted separately. Both
    // must go before the state is released, because the point, result and stake-out dialogs were
    // given a pointer to it.
    delete m_parked;
    m_parked = nullptr;
    while (getTopDialog() != nullptr)
        delete popDialog();
    releaseRefPlaneState();
    m_state = nullptr;
}

// A parked dialog is not on the stack, so the step code looks here to find it whether the program
// is running or being started again. Null means that no dialog exists yet.
DialogAdgC* RefPlaneApplC::currentDialog() const
{
    return m_parked != nullptr ? m_parked : getTopDialog();
}

bool RefPlaneApplC::start()
{
    m_state->programCode = RefPlaneStateT::PROGRAM_CODE;
    if (m_parked == nullptr && getTopDialog() == nullptr)
    {
        DialogAdgC* setup = goToStep(2);
        if (setup == nullptr || !pushDialog(setup))
        {
            delete setup;
            return false;
        }
        return ApplicationC::start();
    }
    auto* points = dynamic_cast<RepBasePtDlgC*>(currentDialog());
    // Only a pending search repeats the step; a plain resume leaves slot and dialog as they were.
    if (points != nullptr && points->isSearchPending() && (m_state->step == 3 || m_state->step == 4))
    {
        // The point the search found is taken as the step is entered again.
        DialogAdgC* created = goToStep(m_state->step);
        // A dialog comes back when the step changed, for example from 3 to 4 after the third plane
        // point. After the first point pointIndex merely goes from 0 to 1, null is returned and
        // the old dialog stays.
        if (created != nullptr)
        {
            if (m_parked != nullptr)
            {
                delete m_parked;
                m_parked = created;
            }
            else
            {
                delete replaceTopDialog(created);
            }
        }
    }
    if (m_parked == nullptr)
        return ApplicationC::start();
    return startWithParked(m_parked);
}

bool RefPlaneApplC::stop()
{
    return stopAndPark(m_parked, FNC_DIALOG);
}

// Finishes the current step and returns the one to enter, which can differ from the target. A
// point taken at index 1 in step 3 sets pointIndex to 2 and returns 3; one taken at index 2 sets
// it to 3 and returns 4. The step field itself is changed later, by enterStep.
std::int32_t RefPlaneApplC::leaveStep(std::int32_t target)
{
    switch (m_state->step)
    {
    case 1:
        return 2;
    case 2:
        if (target != 2 && target != 7)
            refreshPlaneJobName(*m_state);
        return target;
    case 3:
    case 4:
    {
        auto* points = dynamic_cast<RepBasePtDlgC*>(currentDialog());
        if (points == nullptr)
            return target;
        const std::int32_t index = m_state->pointIndex;
        std::int32_t taken = 0;
        // Either flag is cleared before its point is taken, so entering the step again cannot take
        // the same point twice.
        if (points->isSearchPending())
        {
            points->clearSearchPending();
            FixStringT id;
            points->lookup().takeResult(&id);
            taken = takeSearchedPlanePoint(*m_state, index, points->lookup().readFoundPoint(), 0);
        }
        else if (points->isPointRecorded())
        {
            points->clearPointRecorded();
            taken = takeMeasuredPlanePoint(*m_state, index, points->pointId(index), points->keptEasting(),
                                           points->keptNorthing(), points->keptHeight());
        }
        // A taken point that is valid in plan overrides the caller's target. Without a new point
        // the target stands, which is how Escape gets back to an earlier step.
        if (taken == REF_PLANE_TAKEN && index >= 0 && index < 4 && m_state->points[index].isPlanValid())
        {
            if (index < 2)
            {
                m_state->pointIndex = index + 1;
                return m_state->step;
            }
            if (index == 2)
            {
                m_state->pointIndex = 3;
                return 4;
            }
            // A new measured point means a new result, so step 5 may store once more.
            m_resultStored = 0;
            return 5;
        }
        // A refused point leaves its slot empty; its id goes too, so the
        // point asked for again takes the next free id rather than the one
        // the refused measurement was recorded under.
        if ((taken == REF_PLANE_IDENTICAL || taken == REF_PLANE_INCOMPLETE) && index >= 0 && index < 4)
            points->pointId(index).clear();
        if (taken == REF_PLANE_IDENTICAL)
        {
            // pointIndex has not moved, so returning the current step asks for the same slot
            // again.
            RepMsgPointIdenticalDlgC box;
            box.run();
            return m_state->step;
        }
        if (taken == REF_PLANE_INCOMPLETE)
        {
            RepErrCoordInpDlgC box;
            box.run();
            return m_state->step;
        }
        return target;
    }
    case 5:
    {
        auto* result = dynamic_cast<RepResDlgC*>(currentDialog());
        // The flag keeps a result from being recorded twice, for instance when the stake-out is
        // entered from here, left again and the result then closed.
        if (result != nullptr && m_resultStored == 0)
        {
            result->storeResult();
            m_resultStored = 1;
        }
        // Target 4 keeps the plane and clears from MEASURED_SLOT on; target 3 clears from slot 0
        // for a new plane. For the stake-out, target 6, points and foot stay because its dialog is
        // given the same state.
        if (result != nullptr && (target == 4 || target == 3))
        {
            suggestNextPlanePointId(result->pointId());
            const int first = target == 4 ? RefPlaneStateT::MEASURED_SLOT : 0;
            for (int slot = first; slot < RefPlaneStateT::POINT_COUNT; ++slot)
                m_state->points[slot].clear();
            m_state->foot.clear();
        }
        return target;
    }
    default:
        return target;
    }
}

DialogAdgC* RefPlaneApplC::enterStep(std::int32_t target, std::int32_t previous)
{
    // Repeating a step keeps its dialog, but if none exists one has to be made even for the same
    // step.
    const bool sameStep = target == previous && currentDialog() != nullptr;
    switch (target)
    {
    case 2:
        m_state->step = 2;
        if (sameStep)
            return nullptr;
        return new InitDlgC(SETUP_DIALOG, &m_title, InitDlgC::START_SOFTKEY, &m_setupCommand,
                            RefPlaneStateT::PROGRAM_CODE);
    case 3:
        m_state->step = 3;
        // Coming from step 4 keeps the index the caller set, so Escape there lands on the third
        // point (index 2). Repeating step 3 keeps the index that leaveStep advanced. Other entries
        // begin at the first point.
        if (previous != 4 && !sameStep)
            m_state->pointIndex = 0;
        clearDistanceMeasurement();
        return sameStep ? nullptr : new RepBasePtDlgC(RepBasePtDlgC::PLANE_POINTS, m_state);
    case 4:
    {
        DialogAdgC* created = nullptr;
        // Three complete, distinct points can still lie on a line, so the plane is tested before
        // step 4 is entered.
        if (isPlaneDefined(*m_state))
        {
            if (previous == 3)
            {
                RepMsgDefDlgC box;
                box.run();
            }
            m_state->step = 4;
            m_state->pointIndex = RefPlaneStateT::MEASURED_SLOT;
            created = sameStep ? nullptr : new RepBasePtDlgC(RepBasePtDlgC::MEASURED_POINTS, m_state);
        }
        else
        {
            // The third point is asked for again under a new id, the first
            // two kept: measuring it again must not repeat the id in the job.
            // Set before the box, which activates the dialog below again.
            m_state->step = 3;
            m_state->pointIndex = 2;
            m_state->points[2].clear();
            // Coming from step 3 the plane-point dialog is already there and is kept; from another
            // step the open dialog is of a different sort and a new one is made.
            const bool wasPlanePoints = previous == 3 && currentDialog() != nullptr;
            if (auto* points = dynamic_cast<RepBasePtDlgC*>(currentDialog()))
                points->pointId(2).clear();
            RepMsgNotDefDlgC box;
            box.run();
            created = wasPlanePoints ? nullptr : new RepBasePtDlgC(RepBasePtDlgC::PLANE_POINTS, m_state);
        }
        clearDistanceMeasurement();
        return created;
    }
    case 5:
        m_state->step = 5;
        // Steps 5 and 6 get a new dialog on each entry. Returning from 6 to 5 does not store the
        // result again, as m_resultStored is still 1.
        return new RepResDlgC(m_state);
    case 6:
        m_state->step = 6;
        return new RepStoDlgC(m_state);
    default:
        m_state->step = target;
        return nullptr;
    }
}

DialogAdgC* RefPlaneApplC::goToStep(std::int32_t target)
{
    // enterStep overwrites the step, so the old one is saved first; it decides whether the dialog
    // and pointIndex are kept.
    const std::int32_t previous = m_state->step;
    const std::int32_t next = leaveStep(target);
    return enterStep(next, previous);
}

void RefPlaneApplC::reactivate()
{
    if (DialogAdgC* top = getTopDialog())
    {
        top->deactivate();
        top->activate();
    }
}

// Deletes the incoming command and puts a new one in its place, so a caller must not use the old
// pointer afterwards.
void RefPlaneApplC::showStep(DialogAdgC* created, CommandC*& command)
{
    delete command;
    if (created == nullptr)
    {
        reactivate();
        command = new NopCmdC();
        return;
    }
    // The dialog is not exchanged here but when this command is executed; until then the old one
    // is still on the stack and the new one travels with the command.
    auto* replace = new DlgCmdC();
    replace->setOperation(created, DLG_OP_REPLACE);
    replace->setExecutor(this);
    command = replace;
}

// Step 8 has no dialog, so goToStep returns null and the delete frees nothing; the call is made
// for what leaveStep does. It has to run while the result dialog still exists, since the result is
// stored through it.
void RefPlaneApplC::endProgram(CommandC*& command)
{
    // Leaving the step records a result not recorded yet.
    delete goToStep(8);
    delete command;
    auto* end = new ApplCmdC();
    end->setOperation(nullptr, APPL_OP_END);
    command = end;
}

bool RefPlaneApplC::confirmExit()
{
    RepMsgExitDlgC box;
    return box.run() == 1;
}

// The next handler gets a key first, and onKey is asked only when no command came back. A command
// made by onKey skips filterCommand, while one from the next handler passes through it.
void RefPlaneApplC::handleEvent(EventC* event, CommandC*& command)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    if (key == nullptr)
    {
        UserApplicationC::handleEvent(event, command);
        return;
    }
    if (EventHandlerC* next = getNextHandler())
        next->handleEvent(event, command);
    if (command == nullptr && onKey(key->getKeyCode(), command))
        return;
    // onDialogCommand recognises the sender by the command's target, so a command without one is
    // given the program itself.
    if (command != nullptr && command->getTarget() == nullptr)
        command->setTarget(this);
    filterCommand(command);
}

bool RefPlaneApplC::onKey(std::int32_t key, CommandC*& command)
{
    const std::int32_t step = m_state->step;
    switch (key)
    {
    case KEY_ESC:
        onEscape(command);
        return true;
    case KEY_USER1:
    case KEY_USER2:
    {
        // Set first so that the key is used up in steps 2 and 5 too, or when no function is
        // assigned. It is deleted again before runQuickFunction, which gets an empty command to
        // fill.
        command = new NopCmdC();
        if (step == 2 || step == 5)
            return true;
        UserKeyFunctionsIC* functions = UserKeyFunctionsIC::instance();
        const std::int32_t function = functions != nullptr ? functions->getUserKeyFunction(key) : 0;
        if (functions != nullptr && function != 0)
        {
            delete command;
            command = nullptr;
            functions->runQuickFunction(function, RefPlaneStateT::PROGRAM_CODE, command);
            if (command == nullptr)
                command = new NopCmdC();
        }
        return true;
    }
    case KEY_SYSTEM:
    {
        if (step == 2 || step == 5)
        {
            devBeepAlarm();
            command = new NopCmdC();
            return true;
        }
        auto* open = new DlgCmdC();
        open->setOperation(new FncDlgC(RefPlaneStateT::PROGRAM_CODE, RefPlaneStateT::PROGRAM_CODE, FNC_SUB_ID),
                           DLG_OP_OPEN);
        command = open;
        return true;
    }
    default:
        return false;
    }
}

// Goes back one step, or one point within step 3. The NopCmdC is set before the question so that a
// refusal still uses up the key; after consent showStep deletes it and sets its own command.
void RefPlaneApplC::onEscape(CommandC*& command)
{
    switch (m_state->step)
    {
    case 2:
        endProgram(command);
        return;
    case 3:
    {
        command = new NopCmdC();
        if (!confirmExit())
            return;
        // With the flag still set, leaveStep would take the recorded point and advance instead of
        // going back.
        if (auto* points = dynamic_cast<RepBasePtDlgC*>(getTopDialog()))
            points->clearPointRecorded();
        if (m_state->pointIndex <= 0)
        {
            showStep(goToStep(2), command);
            return;
        }
        m_state->pointIndex -= 1;
        showStep(nullptr, command);
        return;
    }
    case 4:
        command = new NopCmdC();
        if (!confirmExit())
            return;
        m_state->pointIndex = 2;
        showStep(goToStep(3), command);
        return;
    case 5:
        command = new NopCmdC();
        if (!confirmExit())
            return;
        // Leaving step 5 stores the result if that is still due and clears the measured point; the
        // three plane points remain for the next one.
        m_state->pointIndex = RefPlaneStateT::MEASURED_SLOT;
        showStep(goToStep(4), command);
        return;
    case 6:
        // Back to the result without a question: nothing is lost.
        command = new NopCmdC();
        showStep(goToStep(5), command);
        return;
    default:
        command = new NopCmdC();
        return;
    }
}

void RefPlaneApplC::filterCommand(CommandC*& command)
{
    if (command != nullptr && command->getKind() == CMD_KIND_USER)
        onUserCommand(command);
    else if (command != nullptr && command->getKind() == CMD_KIND_USER_DLG)
        onDialogCommand(command);
    else
        UserApplicationC::filterCommand(command);
}

void RefPlaneApplC::onUserCommand(CommandC*& command)
{
    // The move to step 3 is handed over as a callback, so confirmSetup decides whether the set-up
    // is left.
    InitDlgC::confirmSetup(
        *this, SETUP_DIALOG, false, [](ApplicationC& program) { return refPlaneOf(program).goToStep(3); }, command);
}

void RefPlaneApplC::onDialogCommand(CommandC*& command)
{
    // The unchecked cast relies on filterCommand having tested for CMD_KIND_USER_DLG.
    auto* dialogCommand = static_cast<UserDlgCmdC*>(command);
    const std::int32_t value = dialogCommand->getDialogValue();
    EventHandlerC* from = command->getTarget();
    if (auto* points = dynamic_cast<RepBasePtDlgC*>(from))
    {
        if (value != RepBasePtDlgC::VALUE_RECORDED && value != RepBasePtDlgC::VALUE_RECORDED_ONLY)
        {
            delete command;
            command = new NopCmdC();
            return;
        }
        // This target is only a default: leaveStep returns another step when the point advances
        // the slot or is refused.
        std::int32_t target = 5;
        if (points->getId() == RepBasePtDlgC::PLANE_POINTS)
            target = m_state->pointIndex == RefPlaneStateT::MEASURED_SLOT ? 4 : 3;
        showStep(goToStep(target), command);
        return;
    }
    if (dynamic_cast<RepResDlgC*>(from) != nullptr)
    {
        switch (value)
        {
        case RepResDlgC::VALUE_NEXT_POINT:
            showStep(goToStep(4), command);
            return;
        case RepResDlgC::VALUE_NEW_PLANE:
            m_state->pointIndex = 0;
            showStep(goToStep(3), command);
            return;
        case RepResDlgC::VALUE_STAKEOUT:
            showStep(goToStep(6), command);
            return;
        case RepResDlgC::VALUE_EXIT:
            if (confirmExit())
            {
                endProgram(command);
                return;
            }
            break;
        default:
            break;
        }
        delete command;
        command = new NopCmdC();
        return;
    }
    // The base version is called by name, because this class's own filterCommand would lead
    // straight back here.
    UserApplicationC::filterCommand(command);
}
