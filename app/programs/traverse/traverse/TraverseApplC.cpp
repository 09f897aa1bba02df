/*
 * Runs the traverse program as a state machine: the state in m_data is the current step, and
 * showStep swaps the dialog of one step for that of the next. Answers arrive as commands, which
 * filterCommand sorts by kind and the handlers turn into the next step; ESC takes the reverse way
 * through goBack. Measurements collect in the station observations until completeStation stores
 * them as one station record, after which the main menu or the result follows. The dialog stack
 * and m_currentDialog share the step's dialog, so code that pops or deletes one must keep the
 * other in step.
 */
#include "app/programs/traverse/traverse/TraverseApplC.h"

#include "app/framework/ApplCmdC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DialogAdgC.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/KeySequence.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/UserDlgCmdC.h"
#include "app/programs/station/TacSetHzDlgC.h"
#include "app/programs/traverse/traverse/TraAdjustmentDlgC.h"
#include "app/programs/traverse/traverse/TraBeginPanelDlgC.h"
#include "app/programs/traverse/traverse/TraCalcResultT.h"
#include "app/programs/traverse/traverse/TraCalcStateT.h"
#include "app/programs/traverse/traverse/TraCheckPointResultsDlgC.h"
#include "app/programs/traverse/traverse/TraCloseDlgC.h"
#include "app/programs/traverse/traverse/TraConfigDlgC.h"
#include "app/programs/traverse/traverse/TraConfigT.h"
#include "app/programs/traverse/traverse/TraDecisionDlgC.h"
#include "app/programs/traverse/traverse/TraDefinePointDlgC.h"
#include "app/programs/traverse/traverse/TraFreeMemoryMsgC.h"
#include "app/programs/traverse/traverse/TraMainDlgC.h"
#include "app/programs/traverse/traverse/TraMeasPointDlgC.h"
#include "app/programs/traverse/traverse/TraMeasureDlgC.h"
#include "app/programs/traverse/traverse/TraNoEscapeMsgBoxC.h"
#include "app/programs/traverse/traverse/TraProcAdjustmentDlgC.h"
#include "app/programs/traverse/traverse/TraResultDlgC.h"
#include "app/programs/traverse/traverse/TraStationDump.h"
#include "app/programs/traverse/traverse/TraToleranceT.h"
#include "app/programs/traverse/traverse/TraTolerancesDlgC.h"
#include "app/programs/traverse/traverse/TraTraverseStartDlgC.h"
#include "app/programs/traverse/traverse/TraverseMsgBoxTable.h"
#include "app/services/CodeListManagerC.h"
#include "app/services/CurrentJob.h"
#include "app/services/GmpGeometry.h"
#include "app/services/IntMemoryFullDlgC.h"
#include "app/services/TableMsgBoxC.h"
#include "app/storage/FSOrientationResultC.h"
#include "app/storage/FSReadWatchC.h"
#include "app/storage/FSThematicCodingValueC.h"
#include "app/storage/FSTypes.h"
#include "app/storage/FSWriteTransactionC.h"
#include "app/programs/traverse/traverse/TraRecordText.h"
#include "platform/CoreTypes.h"

namespace
{
// Status set to 1 when the operator postpones the question at startup, and back to 0 once the open
// traverse is continued or replaced.
constexpr unsigned short TRAAPPL_STATUS_REMINDER_OFF = 339;
constexpr std::int16_t TRAAPPL_NEW_TRAVERSE_BOX = 17310;
constexpr double TRAAPPL_MIN_FREE_PERCENT = 2.0;

// Steps.
constexpr std::int32_t STEP_BEGIN = 1;
constexpr std::int32_t STEP_CONFIG = 2;
constexpr std::int32_t STEP_START_STATION = 3;
constexpr std::int32_t STEP_START_BACKSIGHT = 4;
// Steps 5 and 6 open the same end station dialog and differ in what follows: 5 goes on to the end
// reference, 6 to the measurement due or straight to the result.
constexpr std::int32_t STEP_END_POINT_MEASURED = 5;
constexpr std::int32_t STEP_END_POINT = 6;
constexpr std::int32_t STEP_END_REFERENCE = 7;
constexpr std::int32_t STEP_NEXT_STATION = 8;
constexpr std::int32_t STEP_CHECK_POINT = 9;
constexpr std::int32_t STEP_TRAVERSE_START = 10;
// The values 11, 12 and 14 index the id table in createStepDialog, with 13 as its gap; renumbering
// one of them means changing that table.
constexpr std::int32_t STEP_MEASURE_BACKSIGHT = 11;
constexpr std::int32_t STEP_MEASURE_FORESIGHT = 12;
constexpr std::int32_t STEP_SET_HZ = 13;
constexpr std::int32_t STEP_MEASURE_LAST_FORESIGHT = 14;
constexpr std::int32_t STEP_MEASURE_CHECK_POINT = 15;
constexpr std::int32_t STEP_SIDE_SHOTS = 16;
constexpr std::int32_t STEP_SIDE_SHOTS_LAST = 17;
constexpr std::int32_t STEP_CHECK_POINT_RESULT = 18;
constexpr std::int32_t STEP_DECISION = 19;
constexpr std::int32_t STEP_MAIN = 20;
constexpr std::int32_t STEP_CLOSE = 21;
constexpr std::int32_t STEP_RESULT = 22;
constexpr std::int32_t STEP_ADJUSTMENT = 23;
constexpr std::int32_t STEP_PROCESSING = 24;
constexpr std::int32_t STEP_TOLERANCES = 25;
// A request rather than a dialog of its own: showStep replaces it by step 11, 12 or 14 before it
// stores the state.
constexpr std::int32_t STEP_MEASURE_DUE = 26;

// Close kinds (bits): 1 open, 2 end point, 4 end reference.
constexpr std::int32_t CLOSE_OPEN = 1;
constexpr std::int32_t CLOSE_END_POINT = 2;
constexpr std::int32_t CLOSE_END_REFERENCE = 4;
// The two bits together (2 + 4), so a test for either CLOSE_END_POINT or CLOSE_END_REFERENCE holds
// for it.
constexpr std::int32_t CLOSE_BOTH = 6;

// The coding service's code, cleared before a station is measured.
void traApplClearCode()
{
    if (!CodeListManagerC::exists())
        return;
    CodeListManagerC* codes = CodeListManagerC::instance();
    codes->setCode("");
    codes->setDescription("");
}

// The coding of the earlier measurement of the target due next into the
// coding service, so the operator records it under the same code.
void traApplTakeTwinCoding(const TraStationObservationsC& observations)
{
    const FSRecordRefT ref = observations.getCodingRefOfTwin();
    FSThematicCodingValueC coding;
    // Without a stored coding for the twin the service keeps the code it has, and the operator
    // goes on with that.
    if (!ref.isValid() || ref.type != FS_ITEM_THEMATIC_CODING || !coding.load(ref))
        return;
    CodeListManagerC* codes = CodeListManagerC::instance();
    if (codes == nullptr)
        return;
    codes->setCode(coding.getCode());
    codes->setDescription(coding.getDescription());
    for (int i = 0; i < CodeListManagerC::ATTRIBUTES; ++i)
    {
        codes->setAttributeValue(i, coding.getAttributeValue(i));
        codes->setAttributeType(i, coding.getAttributeType(i));
    }
}

// INVALID_DOUBLE marks a missing number, so only what lies below it counts as a value. The
// comparison is also false for NaN, which therefore counts as missing.
bool traApplIsValue(double value)
{
    return value < INVALID_DOUBLE;
}

// The answer of a dialog, or -1 when the command is no dialog answer; the range checks in
// onDialogResult then find no step for it.
int traApplAnswer(const CommandC* command)
{
    const auto* answer = dynamic_cast<const UserDlgCmdC*>(command);
    return answer != nullptr ? answer->getDialogValue() : -1;
}
} // namespace

// Only the first state is chosen here; start opens its dialog. A new traverse begins at the begin
// panel, a continued one at the next station with observations that include a backsight. Any other
// decision leaves state 0, for which start opens no step.
TraverseApplC::TraverseApplC(std::int32_t startArgument) : m_currentDialog(nullptr), m_command(CMD_KIND_USER, 0)
{
    m_title.loadText(TITLE_TEXT);
    if (startArgument == DECISION_NEW || startArgument == DECISION_NONE)
    {
        m_data.setStartOption(TraDataT::START_OPTION_NONE);
        m_data.setState(STEP_BEGIN);
    }
    else if (startArgument == DECISION_CONTINUE)
    {
        m_data.createObservations(true);
        m_data.setState(STEP_NEXT_STATION);
    }
    else
    {
        m_data.setState(0);
    }
}

TraverseApplC::~TraverseApplC()
{
    // The step's dialog may be on the stack or, after stop, held by m_currentDialog alone. The
    // loop therefore spares it, and the delete after the loop frees it once in both cases.
    while (DialogAdgC* top = popDialog())
    {
        if (top != m_currentDialog)
            delete top;
    }
    delete m_currentDialog;
    m_currentDialog = nullptr;
    CodeListManagerC::destroyInstance();
}

bool TraverseApplC::isTopDialog(std::int16_t id) const
{
    const DialogAdgC* top = getTopDialog();
    return top != nullptr && top->getId() == id;
}

// The function menu may lie over the step's dialog; it is removed first so that the code after it
// finds the step's own dialog on top.
void TraverseApplC::dropFunctionMenu()
{
    if (isTopDialog(FNC_DIALOG))
        delete popDialog();
}

// A dialog kept by stop is shown again with what was entered in it, instead of being built anew.
// Without one, the dialog of the stored state is opened, as on the first start.
bool TraverseApplC::start()
{
    if (m_currentDialog != nullptr)
    {
        // A dialog still on the stack is not pushed a second time. One that the stack refuses is
        // freed here, as nothing else holds it.
        if (!holdsDialog(m_currentDialog) && !pushDialog(m_currentDialog))
        {
            delete m_currentDialog;
            m_currentDialog = nullptr;
        }
    }
    else if (getState() != 0)
    {
        showStep(getState());
    }
    return UserApplicationC::start();
}

bool TraverseApplC::stop()
{
    const bool stopped = UserApplicationC::stop();
    dropFunctionMenu();
    // The step's dialog waits off the stack for the next start. A dialog
    // opened over it (the tolerances over the begin panel) stays stacked
    // above it and is current again then: both remain the stack's, so each
    // goes once.
    DialogAdgC* top = getTopDialog();
    // Nothing is taken off when the stack is empty or when the step's dialog lies below another
    // one; in the second case the stack keeps both.
    if (top == nullptr || (holdsDialog(m_currentDialog) && top != m_currentDialog))
        return stopped;
    popDialog();
    // Here the step's dialog is no longer stacked, so the dialog just popped takes its place and
    // the old one is freed.
    if (top != m_currentDialog)
    {
        delete m_currentDialog;
        m_currentDialog = top;
    }
    return stopped;
}

bool TraverseApplC::topDialogCanShow() const
{
    return isTopDialogUsable();
}

// Key events go to the next handler first, and ESC means a step back only when that handler made
// no command of it. Other events take the base class's way.
void TraverseApplC::handleEvent(EventC* event, CommandC*& command)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    if (key == nullptr)
    {
        UserApplicationC::handleEvent(event, command);
        return;
    }
    if (EventHandlerC* next = getNextHandler())
        next->handleEvent(event, command);
    if (command == nullptr && key->getKeyCode() == KEY_ESC)
        goBack(command);
    // A target already set stays, because onDialogResult tells by it which dialog has answered.
    if (command != nullptr && command->getTarget() == nullptr)
        command->setTarget(this);
    filterCommand(command);
}

// The kind tells the sender: the set-Hz dialog closes with a DLG command, the begin panel uses
// m_command of kind USER, and the other step dialogs answer with USER_DLG. The handlers may
// replace the command, hence the reference to the pointer.
void TraverseApplC::filterCommand(CommandC*& command)
{
    if (command == nullptr)
    {
        UserApplicationC::filterCommand(command);
        return;
    }
    switch (command->getKind())
    {
    case CMD_KIND_DLG:
        onSetHzDone(command);
        return;
    case CMD_KIND_USER:
        onBeginPanelDone(command);
        return;
    case CMD_KIND_USER_DLG:
        onDialogResult(command);
        return;
    default:
        UserApplicationC::filterCommand(command);
        return;
    }
}

// The slot due in the current set decides: a backsight slot of either face gives step 11, anything
// else a foresight. A measure variant other than 0 makes that the last foresight, step 14. Without
// a current set the result is 0, which showStep takes as a refusal.
std::int32_t TraverseApplC::resolveMeasuringStep() const
{
    const TraStationObservationsC* observations = getObservations();
    const TraObservationSetC* set = observations != nullptr ? observations->getCurrentSetObject() : nullptr;
    if (set == nullptr)
        return 0;
    const std::int32_t slot = set->getCurrentSlot();
    if (slot == TRA_SLOT_BS_I || slot == TRA_SLOT_BS_II)
        return STEP_MEASURE_BACKSIGHT;
    return m_data.getMeasureVariant() != 0 ? STEP_MEASURE_LAST_FORESIGHT : STEP_MEASURE_FORESIGHT;
}

// Tells whether the measuring dialog of a step must insist on a distance. opens becomes false only
// when the step depends on a set and there is none; showStep asks for this before it gives up the
// old dialog.
bool TraverseApplC::distanceRequiredFor(std::int32_t step, bool& opens) const
{
    opens = true;
    const TraStationObservationsC* observations = getObservations();
    std::int32_t slot = TRA_SLOT_NONE;
    if (step == STEP_MEASURE_BACKSIGHT)
        slot = TRA_SLOT_BS_I;
    else if (step == STEP_MEASURE_LAST_FORESIGHT && m_data.getMeasureVariant() != 0 &&
             m_data.getCloseKind() != CLOSE_END_REFERENCE)
        slot = TRA_SLOT_FS_I;
    if (slot == TRA_SLOT_NONE)
        return true;
    const TraObservationSetC* set = observations != nullptr ? observations->getCurrentSetObject() : nullptr;
    if (set == nullptr)
    {
        opens = false;
        return false;
    }
    // The face I measurement of the set decides: with a distance there, the
    // other face must bring one too.
    const TraTargetMeasC target = set->getTarget(slot);
    return target.exists() && target.hasDistance();
}

// The caller owns the dialog returned; nullptr means that the step has none. Cases that return at
// once have set up their dialog themselves, while those that break get the application assigned
// after the switch.
DialogAdgC* TraverseApplC::createStepDialog(std::int32_t step)
{
    DialogAdgC* dialog = nullptr;
    switch (step)
    {
    case STEP_BEGIN:
        // The panel is handed m_command, whose kind CMD_KIND_USER is the one filterCommand passes
        // to onBeginPanelDone.
        return new TraBeginPanelDlgC(&m_title, &m_command);
    case STEP_CONFIG:
        dialog = new TraConfigDlgC();
        break;
    case STEP_START_STATION:
        dialog = new TraDefinePointDlgC(TraDefinePointDlgC::KIND_START_STATION);
        break;
    case STEP_START_BACKSIGHT:
        dialog = new TraDefinePointDlgC(TraDefinePointDlgC::KIND_START_BACKSIGHT);
        break;
    case STEP_END_POINT_MEASURED:
    case STEP_END_POINT:
        dialog = new TraDefinePointDlgC(TraDefinePointDlgC::KIND_END_STATION);
        break;
    case STEP_END_REFERENCE:
        dialog = new TraDefinePointDlgC(TraDefinePointDlgC::KIND_END_REFERENCE);
        break;
    case STEP_NEXT_STATION:
        dialog = new TraDefinePointDlgC(TraDefinePointDlgC::KIND_NEXT_STATION);
        break;
    case STEP_CHECK_POINT:
        dialog = new TraDefinePointDlgC(TraDefinePointDlgC::KIND_CHECK_POINT);
        break;
    case STEP_TRAVERSE_START:
        dialog = new TraTraverseStartDlgC();
        break;
    case STEP_SET_HZ:
        return new TacSetHzDlgC(PROGRAM_CODE, INVALID_DOUBLE);
    case STEP_DECISION:
        dialog = new TraDecisionDlgC();
        break;
    case STEP_MAIN:
        dialog = new TraMainDlgC();
        break;
    case STEP_CLOSE:
        dialog = new TraCloseDlgC();
        break;
    case STEP_TOLERANCES:
        dialog = new TraTolerancesDlgC(true);
        break;
    case STEP_MEASURE_BACKSIGHT:
    case STEP_MEASURE_FORESIGHT:
    case STEP_MEASURE_LAST_FORESIGHT:
    {
        // Indexed by the step less 11: step 11 takes entry 0, step 12 entry 1 and step 14 entry 3.
        // Entry 2 stands for step 13, which has its own case, and is not read.
        const std::int16_t ids[] = {TraMeasureDlgC::BACKSIGHT, TraMeasureDlgC::FORESIGHT, 0,
                                    TraMeasureDlgC::LAST_FORESIGHT};
        auto* measure = new TraMeasureDlgC(ids[step - STEP_MEASURE_BACKSIGHT]);
        measure->setApplication(this);
        bool opens = true;
        const bool required = distanceRequiredFor(step, opens);
        // The foresight always needs its distance; the others as their
        // set's face I measurement had one.
        if (step != STEP_MEASURE_FORESIGHT)
            measure->setDistanceRequired(required);
        return measure;
    }
    case STEP_MEASURE_CHECK_POINT:
    case STEP_SIDE_SHOTS:
    case STEP_SIDE_SHOTS_LAST:
    {
        // Both side-shot steps share one mode; the state alone tells later whether the way back
        // leads to the main menu (16) or to the result (17).
        auto* point = new TraMeasPointDlgC(step == STEP_MEASURE_CHECK_POINT ? TraMeasPointDlgC::MODE_CHECK_POINT
                                                                             : TraMeasPointDlgC::MODE_SIDE_SHOTS);
        point->setApplication(this);
        return point;
    }
    case STEP_CHECK_POINT_RESULT:
        dialog = new TraCheckPointResultsDlgC();
        break;
    case STEP_RESULT:
        dialog = new TraResultDlgC();
        break;
    case STEP_ADJUSTMENT:
        dialog = new TraAdjustmentDlgC();
        break;
    case STEP_PROCESSING:
        dialog = new TraProcAdjustmentDlgC();
        break;
    default:
        return nullptr;
    }
    // The cast yields null for a dialog that is not a CommonBaseDlgC, and such a dialog is left
    // without the application.
    if (auto* base = dynamic_cast<CommonBaseDlgC*>(dialog))
        base->setApplication(this);
    return dialog;
}

// Closes the dialog of the current step and opens that of the given one. The checks come before
// anything is deleted, so a refusal there leaves state and dialog as they were.
bool TraverseApplC::showStep(std::int32_t step)
{
    if (step == STEP_MEASURE_DUE)
    {
        // Nothing opens without observations, and the dialog of the step
        // stays (the program never waits without a dialog).
        step = resolveMeasuringStep();
        if (step == 0)
            return false;
    }
    // Only opens matters here; createStepDialog works out the distance rule again for the dialog
    // itself.
    bool opens = true;
    distanceRequiredFor(step, opens);
    if (!opens)
        return false;
    // Steps 17, 23, 24 and 25 are opened from the result, and coming back from them changes no
    // start point. Reading again there could put the start azimuth question to the operator a
    // second time.
    if (step == STEP_RESULT && getState() != STEP_SIDE_SHOTS_LAST && getState() != STEP_ADJUSTMENT &&
        getState() != STEP_TOLERANCES && getState() != STEP_PROCESSING)
        rereadStartPoints();
    // goBack and the answer of the processing dialog read the previous state to find where a step
    // was entered from, so it is kept before the new one is set.
    m_data.setPreviousState(m_data.getState());
    dropFunctionMenu();
    if (m_data.getState() >= STEP_BEGIN && m_data.getState() <= STEP_MEASURE_DUE)
    {
        // The step's dialog goes with whatever was opened over it, each once.
        if (!holdsDialog(m_currentDialog))
            delete popDialog();
        while (holdsDialog(m_currentDialog))
        {
            DialogAdgC* top = popDialog();
            if (top != m_currentDialog)
                delete top;
        }
        delete m_currentDialog;
        m_currentDialog = nullptr;
    }
    m_data.setState(step);
    DialogAdgC* dialog = createStepDialog(step);
    if (dialog == nullptr)
        return false;
    // A dialog that the stack refuses is freed and m_currentDialog stays null, so the next start
    // opens the step from its state again.
    if (!pushDialog(dialog))
    {
        delete dialog;
        return false;
    }
    m_currentDialog = dialog;
    return true;
}

// Puts the start station and its reference from the first station record into the calculation.
// When that station has no backsight, it settles instead whether the start azimuth is used.
void TraverseApplC::rereadStartPoints()
{
    TraStationResultT first;
    if (!first.load(false))
        return;
    TraCalcStateT& calc = getTraverseCalcState();
    calc.setPoint(first.stationPoint, TRA_CALC_START);
    // A measured backsight gives the start direction by itself, so the azimuth choice below is
    // left alone.
    if (first.backsightPoint.isValid())
    {
        calc.setPoint(first.backsightPoint, TRA_CALC_START_REF);
        return;
    }
    // An open traverse has no closing direction to compare with, so the start azimuth is switched
    // off without a question.
    if ((m_data.getCloseKind() & CLOSE_OPEN) != 0)
    {
        calc.setUseStartAzimuth(false);
        return;
    }
    // The options are the answers of the traverse start dialog: 0 went straight to the foresight,
    // 1 asked for a backsight, 2 set the horizontal direction. Only 2 uses the azimuth unasked,
    // and 1 without a valid backsight asks the operator. Other values leave the setting as it is.
    switch (m_data.getStartOption(false))
    {
    case 0:
        calc.setUseStartAzimuth(false);
        break;
    case 2:
        calc.setUseStartAzimuth(true);
        break;
    case 1:
    {
        TraUseStartAzimuthMsgC box;
        calc.setUseStartAzimuth(box.run() == 1);
        break;
    }
    default:
        break;
    }
}

// Swaps the command for a NopCmdC, so the key or answer counts as used even when showStep refuses
// the step. The command may be null on entry, as it is when ESC comes in.
void TraverseApplC::nextStep(std::int32_t step, CommandC*& command)
{
    delete command;
    command = new NopCmdC();
    showStep(step);
}

void TraverseApplC::onSetHzDone(CommandC*& command)
{
    const DlgCmdC* dialogCommand = DlgCmdC::fromCommand(command);
    auto* setHz = dynamic_cast<TacSetHzDlgC*>(getTopDialog());
    // Only the close of the set-Hz dialog moves the program on. Any other dialog command is bound
    // to this application as its executor and stays alive.
    if (setHz == nullptr || setHz->getId() != TacSetHzDlgC::DIALOG_ID || dialogCommand == nullptr ||
        dialogCommand->getOperation() != DLG_OP_CLOSE)
    {
        bindDlgCmdExecutor(command, this);
        return;
    }
    // Leaving without a direction set leads back to the choice of how to start, since the
    // foresight would have nothing to refer to.
    nextStep(setHz->isHzSet() ? STEP_MEASURE_FORESIGHT : STEP_TRAVERSE_START, command);
}

// The open traverse is looked for again here because the panel lets the operator change the job.
// The check runs as not at startup, so a question postponed then is still asked now. With
// DECISION_LATER nothing opens and the panel stays.
void TraverseApplC::onBeginPanelDone(CommandC*& command)
{
    auto* panel = dynamic_cast<TraBeginPanelDlgC*>(getTopDialog());
    if (panel == nullptr)
    {
        UserApplicationC::filterCommand(command);
        return;
    }
    delete command;
    command = new NopCmdC();
    std::int32_t decision = DECISION_UNSET;
    checkOpenTraverse(decision, false);
    if (decision == DECISION_NEW || decision == DECISION_NONE)
    {
        TraCalcResultT finished;
        if (finished.loadFromJob())
        {
            // A finished traverse: its stations go out on the line, and the
            // operator chooses another job.
            sendTraverseStations();
            {
                // The inner block ends the box before the job selection opens over the panel.
                TraCannotUseCurJobMsgC box;
                box.run();
            }
            // The panel was found before the box ran, so it is compared with the top dialog once
            // more before it is used.
            if (getTopDialog() == panel)
                panel->openJobSelection(command);
            return;
        }
        if (confirmFreeMemory())
        {
            TraToleranceT tolerances;
            tolerances.loadFromJob();
            tolerances.store();
            showStep(STEP_CONFIG);
        }
        return;
    }
    if (decision == DECISION_CONTINUE && confirmFreeMemory())
    {
        m_data.createObservations(true);
        showStep(STEP_NEXT_STATION);
    }
}

// The common end of the step dialogs: id and answer together select the next step. An answer
// without a route leaves the dialog open, yet its command is still used up.
void TraverseApplC::onDialogResult(CommandC*& command)
{
    // Target and answer are read first, as both come from the command that is deleted below.
    const auto* from = dynamic_cast<const DialogAdgC*>(command->getTarget());
    const std::int32_t value = traApplAnswer(command);
    const std::int16_t id = from != nullptr ? from->getId() : 0;
    delete command;
    command = new NopCmdC();
    const std::int32_t state = getState();
    switch (id)
    {
    case TraTolerancesDlgC::DIALOG_ID:
        // In state 25 the tolerances were opened from the result. In any other state they lay over
        // the begin panel, and the way leads back there.
        showStep(state == STEP_TOLERANCES ? STEP_RESULT : STEP_BEGIN);
        break;
    case TraConfigDlgC::DIALOG_ID:
        if (value == TraConfigDlgC::ANSWER_DONE)
            showStep(STEP_START_STATION);
        break;
    case TraDefinePointDlgC::DIALOG_ID:
        if (value == TraDefinePointDlgC::ANSWER_DONE)
            routePointDefined(command);
        break;
    case 17500:
    case 17550:
    case 17600:
        routeMeasuring(value, command);
        break;
    case TraTraverseStartDlgC::DIALOG_ID:
        if (value >= 0 && value <= 2)
        {
            // The answer serves three times: only 1 gives observations with a backsight, the
            // number itself is kept as the start option, and it indexes the next step. Answer 2,
            // for example, stores option 2, measures no backsight and opens step 13.
            m_data.createObservations(value == 1);
            m_data.setStartOption(value);
            const std::int32_t next[] = {STEP_MEASURE_FORESIGHT, STEP_START_BACKSIGHT, STEP_SET_HZ};
            showStep(next[value]);
        }
        break;
    case TraDecisionDlgC::DIALOG_ID:
        // Clearing the variant turns the station back into an ordinary one, so the measuring step
        // resolves to 12 where it would have been 14.
        if (value == 1)
            m_data.setMeasureVariant(0);
        if (value == 0 || value == 1 || value == 3)
            showStep(STEP_MEASURE_DUE);
        break;
    case TraMainDlgC::DIALOG_ID:
        if (value >= 0 && value <= 3)
        {
            const std::int32_t next[] = {STEP_MEASURE_DUE, STEP_CHECK_POINT, STEP_NEXT_STATION, STEP_SIDE_SHOTS};
            showStep(next[value]);
        }
        break;
    case TraCloseDlgC::DIALOG_ID:
        routeClosing(value, command);
        break;
    case 17650:
        if (value == 10 || value == 13)
        {
            // At a check point 10 goes on to its results and 13 returns to the choice of the
            // point. For side shots both answers simply end the measuring.
            if (state == STEP_MEASURE_CHECK_POINT)
                showStep(value == 10 ? STEP_CHECK_POINT_RESULT : STEP_CHECK_POINT);
            else if (state == STEP_SIDE_SHOTS)
                showStep(STEP_MAIN);
            else if (state == STEP_SIDE_SHOTS_LAST)
                showStep(STEP_RESULT);
        }
        break;
    case 17230:
        if (value == 10)
            showStep(STEP_MAIN);
        break;
    case 17325:
        if (value >= 0 && value <= 3)
        {
            const std::int32_t next[] = {STEP_ADJUSTMENT, STEP_PROCESSING, STEP_SIDE_SHOTS_LAST, STEP_TOLERANCES};
            showStep(next[value]);
        }
        break;
    case 17350:
        if (value == 10)
            showStep(STEP_PROCESSING);
        break;
    case TraProcAdjustmentDlgC::DIALOG_ID:
        // The run was rolled back (its box shown): back where it was asked
        // for, to be run again.
        if (value == TraProcAdjustmentDlgC::ANSWER_NOT_STORED)
            showStep(getPreviousState() == STEP_ADJUSTMENT ? STEP_ADJUSTMENT : STEP_RESULT);
        break;
    default:
        break;
    }
}

// One dialog serves all the point kinds under the same id, so the state tells which point was
// defined.
void TraverseApplC::routePointDefined(CommandC*&)
{
    TraStationObservationsC* observations = getObservations();
    switch (getState())
    {
    case STEP_START_STATION:
        traApplClearCode();
        showStep(STEP_TRAVERSE_START);
        break;
    case STEP_START_BACKSIGHT:
        // Measurements of an earlier try go before the first set starts;
        // a refused delete keeps them, and the point dialog stays.
        if (observations != nullptr && !observations->resetAll())
        {
            IntMemoryFullDlgC box;
            box.run();
            break;
        }
        traApplClearCode();
        showStep(STEP_MEASURE_BACKSIGHT);
        break;
    case STEP_END_POINT_MEASURED:
        showStep(STEP_END_REFERENCE);
        break;
    case STEP_END_POINT:
        // With an end point alone no foresight is wanted, so the backsight measured before closing
        // can already complete the station; then nothing remains to be measured.
        if (observations != nullptr && observations->isComplete())
            finishStation(STEP_RESULT);
        else
            showStep(STEP_MEASURE_DUE);
        break;
    case STEP_END_REFERENCE:
        showStep(STEP_MEASURE_DUE);
        break;
    case STEP_NEXT_STATION:
        traApplClearCode();
        showStep(STEP_MEASURE_DUE);
        break;
    case STEP_CHECK_POINT:
        showStep(STEP_MEASURE_CHECK_POINT);
        break;
    default:
        break;
    }
}

// Moves to the given step only when the station record is stored; otherwise it leads back to the
// measuring dialog.
void TraverseApplC::finishStation(std::int32_t next)
{
    if (completeStation())
    {
        showStep(next);
        return;
    }
    // Not stored: the last target is measured again, its measurement and
    // the others stay, so recording it again completes the station.
    if (TraStationObservationsC* observations = getObservations())
        if (TraObservationSetC* set = observations->getCurrentSetObject())
            set->setComplete(false);
    showStep(STEP_MEASURE_DUE);
}

// Answer 2 leads to closing the traverse; 0 and 1 both record the measurement; others are ignored.
void TraverseApplC::routeMeasuring(std::int32_t value, CommandC*&)
{
    if (value == 2)
    {
        showStep(STEP_CLOSE);
        return;
    }
    if (value != 0 && value != 1)
        return;
    TraStationObservationsC* observations = getObservations();
    if (observations == nullptr)
        return;
    // Recording comes first, since completeness and the target due next, with its twin's coding,
    // are asked for afterwards.
    observations->record();
    if (!observations->isComplete())
    {
        traApplTakeTwinCoding(*observations);
        showStep(STEP_MEASURE_DUE);
        return;
    }
    // A variant other than 0 marks the last station, which goes on to the result; an ordinary one
    // returns to the main menu.
    finishStation(m_data.getMeasureVariant() != 0 ? STEP_RESULT : STEP_MAIN);
}

// Takes the way of closing chosen by the operator. The calculation state is reset first, so
// nothing from an earlier closing choice enters the new one.
void TraverseApplC::routeClosing(std::int32_t value, CommandC*&)
{
    if (value < 0 || value > 3)
        return;
    getTraverseCalcState().reset();
    TraStationObservationsC* observations = getObservations();
    const std::int32_t kinds[] = {CLOSE_BOTH, CLOSE_END_REFERENCE, CLOSE_END_POINT, CLOSE_OPEN};
    // Answers 0 and 1 are the kinds with an end reference, and that reference is the last
    // foresight; 2 and 3 close without one.
    const bool foresight = value <= 1;
    m_data.setCloseKind(kinds[value]);
    // Must be settled before isComplete is asked below, because it decides whether a foresight is
    // still due. goBack sets it to true again when the closing dialog is left.
    if (observations != nullptr)
        observations->setWithForesight(foresight);
    switch (value)
    {
    case 0:
        showStep(STEP_END_POINT_MEASURED);
        break;
    case 1:
        showStep(STEP_END_REFERENCE);
        break;
    case 2:
        showStep(STEP_END_POINT);
        break;
    default:
        if (observations != nullptr && observations->isComplete())
            finishStation(STEP_RESULT);
        else
            showStep(STEP_MEASURE_DUE);
        break;
    }
}

// Finds the step ESC leads back to. States not listed keep next at 0 and the command null, so the
// key has no effect there.
void TraverseApplC::goBack(CommandC*& command)
{
    std::int32_t next = 0;
    switch (getState())
    {
    case STEP_CONFIG:
        next = STEP_BEGIN;
        break;
    case STEP_START_STATION:
        next = STEP_CONFIG;
        break;
    case STEP_START_BACKSIGHT:
        next = STEP_TRAVERSE_START;
        break;
    case STEP_END_POINT_MEASURED:
    case STEP_END_POINT:
        next = STEP_CLOSE;
        break;
    case STEP_END_REFERENCE:
        // Kind 6 came here through the end point (6 & 2 = 2) and returns to it; kind 4 came
        // straight from the closing dialog.
        next = (m_data.getCloseKind() & CLOSE_END_POINT) != 0 ? STEP_END_POINT_MEASURED : STEP_CLOSE;
        break;
    case STEP_NEXT_STATION:
        // When the program starts with DECISION_CONTINUE, the constructor has already set state 8,
        // and showStep then records 8 as the previous state too. No station was left in that run,
        // so nothing is put back.
        if (getPreviousState() != STEP_NEXT_STATION)
        {
            // Back to the station measured last: it is the instrument's
            // station again, with its backsight.
            TraStationResultT newest;
            newest.load(true);
            newest.stationPoint.writeInstrumentStation();
            m_data.createObservations(newest.backsightPoint.isValid());
            m_data.setPoint(TraDataT::POINT_BACKSIGHT, newest.backsightPoint);
            m_data.setPoint(TraDataT::POINT_FORESIGHT, TraPointC());
        }
        next = STEP_MAIN;
        break;
    case STEP_CHECK_POINT:
        next = STEP_MAIN;
        break;
    case STEP_TRAVERSE_START:
        next = STEP_START_STATION;
        break;
    case STEP_MEASURE_BACKSIGHT:
    case STEP_MEASURE_FORESIGHT:
    case STEP_MEASURE_LAST_FORESIGHT:
        goBackInMeasuring(command);
        return;
    case STEP_MEASURE_CHECK_POINT:
        next = STEP_CHECK_POINT;
        break;
    case STEP_CLOSE:
        if (TraStationObservationsC* observations = getObservations())
        {
            // Leaving the closing dialog undoes what closing set: the station expects its
            // foresight again and counts as an ordinary one.
            observations->setWithForesight(true);
            m_data.setMeasureVariant(0);
            next = STEP_MEASURE_FORESIGHT;
        }
        break;
    case STEP_RESULT:
        goBackFromResult(command);
        return;
    case STEP_ADJUSTMENT:
    case STEP_TOLERANCES:
        next = STEP_RESULT;
        break;
    default:
        break;
    }
    if (next != 0)
        nextStep(next, command);
}

// Finds the way back from a measuring dialog. If measurements can be stepped back over, the
// decision dialog or a closing step follows; otherwise it is the dialog that came before the first
// measurement.
void TraverseApplC::goBackInMeasuring(CommandC*& command)
{
    TraStationObservationsC* observations = getObservations();
    if (observations == nullptr)
        return;
    std::int32_t next = 0;
    if (observations->canStepBack())
    {
        TraObservationSetC* set = observations->getCurrentSetObject();
        if (m_data.getMeasureVariant() == 0 || observations->getCurrentSetNumber() != 1)
        {
            next = STEP_DECISION;
        }
        else if (set != nullptr && set->stepBack() != 0)
        {
            // This is only a probe: the set is stepped back to see whether that reaches its first
            // slot, and advance puts it forward again at once.
            const bool atStart = set->getCurrentSlot() == 0;
            set->advance();
            const std::int32_t kind = m_data.getCloseKind();
            if (!atStart)
                next = STEP_DECISION;
            else if ((kind & CLOSE_OPEN) != 0)
                next = STEP_CLOSE;
            else if ((kind & CLOSE_END_POINT) == 0 || (kind & CLOSE_END_REFERENCE) != 0)
                next = STEP_END_REFERENCE;
            else
                next = STEP_END_POINT;
        }
    }
    else if (!observations->getWithBacksight())
    {
        next = STEP_TRAVERSE_START;
    }
    else
    {
        // The first station got its backsight from the start backsight dialog; a later one began
        // with the next station dialog.
        next = countTraStations() > 0 ? STEP_NEXT_STATION : STEP_START_BACKSIGHT;
    }
    if (next != 0)
        nextStep(next, command);
}

void TraverseApplC::goBackFromResult(CommandC*& command)
{
    TraStationObservationsC* observations = getObservations();
    // The configuration decides what is measured again: read or nothing goes.
    const FSReadWatchC watch;
    TraConfigT config;
    config.loadFromJob();
    // One set in this order without a foresight leaves nothing that was measured after closing was
    // chosen. The way then leads back to the closing choice, and no measurement is repeated.
    const bool singleFaceOnce = observations != nullptr && config.getNumberOfSets() == 1 &&
                                config.getOrder() == TRA_ORDER_BF && !observations->getWithForesight();
    const std::int32_t kind = m_data.getCloseKind();
    std::int32_t next = 0;
    if (observations == nullptr)
        next = 0;
    else if (!singleFaceOnce)
        next = STEP_MEASURE_DUE;
    else if ((kind & CLOSE_OPEN) != 0)
        next = STEP_CLOSE;
    else if ((kind & CLOSE_END_POINT) != 0 && (kind & CLOSE_END_REFERENCE) == 0)
        next = STEP_END_POINT;
    // The station record and the measurement measured again go together:
    // one transaction. The sets change, and the step moves, only once it
    // holds; else the result stays.
    TraStationObservationsC::SavedT saved;
    // The transaction covers the stored records only. The sets in memory are copied beforehand, so
    // restore can bring them back in line with the records after a failure.
    if (observations != nullptr)
        saved = observations->save();
    bool deleted = false;
    {
        FSWriteTransactionC whole(nullptr, {});
        deleted = !watch.failed() && deleteLastTraStation() == 1;
        if (observations != nullptr && !singleFaceOnce)
            deleted = deleted && observations->remeasureCurrent();
        deleted = deleted && whole.commit();
    }
    if (!deleted)
    {
        if (observations != nullptr)
            observations->restore(saved);
        IntMemoryFullDlgC box;
        box.run();
        // The key is used up without a step, so the result dialog stays open.
        delete command;
        command = new NopCmdC();
        return;
    }
    if (next != 0)
        nextStep(next, command);
}

// Turns the means of the observations into a station record with the foresight point's
// coordinates, and stores it. False means that nothing was stored and the program's foresight
// point is unchanged.
bool TraverseApplC::completeStation()
{
    TraStationObservationsC* observations = getObservations();
    if (observations == nullptr)
        return false;
    TraPointC station;
    station.readInstrumentStation();
    TraStationResultT result;
    observations->computeMeans(&result);
    // The foresight point is the program's once the station record holds.
    TraPointC foresight = m_data.getPoint(TraDataT::POINT_FORESIGHT);
    if (traApplIsValue(result.foresightDistance))
    {
        double direction = INVALID_DOUBLE;
        if (observations->getWithBacksight())
        {
            computeBearing(&m_data.getPoint(TraDataT::POINT_BACKSIGHT), &station, &direction, nullptr);
        }
        else
        {
            // Without a backsight the newest orientation result supplies the reference direction,
            // and the angle is counted from its azimuth.
            FSOrientationResultC orientation;
            if (orientation.load(traFindRecord(FS_ITEM_ORIENTATION_RESULT, true)) &&
                traApplIsValue(orientation.getAzimuth()))
            {
                const double azimuth = orientation.getAzimuth();
                direction = azimuth;
                // The azimuth is turned into a mathematical angle here, while the angle below is
                // still formed from the azimuth itself.
                bearingToMathAngle(direction);
                if (traApplIsValue(result.foresightDirection))
                {
                    double angle = result.foresightDirection - azimuth;
                    // The difference may be negative: a direction of 10 degrees less an azimuth of
                    // 350 is -340, which becomes 20.
                    normalizeAngle2Pi(angle);
                    result.angle = angle;
                }
            }
        }
        // If any of these is missing, the foresight point keeps the coordinates it was defined
        // with and the record is stored all the same.
        if (traApplIsValue(direction) && traApplIsValue(result.angle) && station.isValid())
        {
            // The angle runs clockwise but mathematical angles run the other way, hence the minus.
            // Example: azimuth 30 and foresight direction 80 degrees give an angle of 50; the
            // azimuth is 60 as a mathematical angle, and 60 - 50 = 10 is again the bearing 80.
            polarPoint(&foresight, &station, direction - result.angle, result.foresightDistance, 0.0);
            // A height needs both the station's height and the height difference; with one missing
            // it is marked invalid, while the plan position still counts.
            foresight.setHeight(traApplIsValue(station.getHeight()) && traApplIsValue(result.foresightHeightDiff)
                                    ? station.getHeight() + result.foresightHeightDiff
                                    : INVALID_DOUBLE);
        }
    }
    result.stationPoint = station;
    result.backsightPoint = m_data.getPoint(TraDataT::POINT_BACKSIGHT);
    result.foresightPoint = foresight;
    if (result.store() == 0)
    {
        IntMemoryFullDlgC box;
        box.run();
        return false;
    }
    m_data.setPoint(TraDataT::POINT_FORESIGHT, foresight);
    return true;
}

// Looks for an unfinished traverse in the job and lets the operator decide about it. DECISION_NONE
// comes back at once when there is none, or when the question was postponed and the program is
// only starting.
void TraverseApplC::checkOpenTraverse(std::int32_t& decision, bool atStartup)
{
    decision = DECISION_NONE;
    // A job that could not be read may hold an open traverse: no new one
    // is begun over it, the box says so, and the program is not started.
    const FSReadWatchC watch;
    const bool open = hasOpenTraverse();
    if (watch.failed())
    {
        IntMemoryFullDlgC box;
        box.run();
        decision = DECISION_LATER;
        return;
    }
    if (!open)
        return;
    if (atStartup && devGetStatusOr(TRAAPPL_STATUS_REMINDER_OFF, 0) == 1)
        return;
    // A playing key sequence must not answer the question.
    keySeqCancelPlayback();
    // The loop repeats the reminder after a declined confirmation or a failed delete, so
    // DECISION_ASK_AGAIN does not reach the caller.
    do
    {
        // Each box goes before the next one is shown.
        int answer = 0;
        {
            TraOpenTraverseReminderMsgC reminder;
            answer = reminder.run();
        }
        switch (answer)
        {
        case 1:
            // Continuing needs free memory too; if the operator declines at that box, the traverse
            // stays as it is and the decision becomes later.
            if (confirmFreeMemory())
            {
                decision = DECISION_CONTINUE;
                devSetStatus(TRAAPPL_STATUS_REMINDER_OFF, 0);
            }
            else
            {
                decision = DECISION_LATER;
            }
            break;
        case 2:
            decision = DECISION_LATER;
            // Only a postponement at startup silences later startups; one made from the begin
            // panel leaves the status alone.
            if (atStartup)
                devSetStatus(TRAAPPL_STATUS_REMINDER_OFF, 1);
            break;
        case 3:
        {
            TableMsgBoxC confirm(traverseMsgBoxTable().get(TRAAPPL_NEW_TRAVERSE_BOX));
            // Starting anew deletes the measurements of the old traverse, so it takes a second
            // answer of 1 before anything goes.
            if (confirm.run() != 1)
            {
                decision = DECISION_ASK_AGAIN;
            }
            else if (deleteAllTraverseMeasDataInCurJob() == 0)
            {
                // The old traverse stays whole: no new one is begun over
                // it, and the reminder asks again.
                IntMemoryFullDlgC box;
                box.run();
                decision = DECISION_ASK_AGAIN;
            }
            else
            {
                decision = DECISION_NEW;
                devSetStatus(TRAAPPL_STATUS_REMINDER_OFF, 0);
            }
            break;
        }
        default:
            decision = DECISION_NONE;
            break;
        }
    } while (decision == DECISION_ASK_AGAIN);
}

// Gives 0 when there is enough memory, else the percentage to show in the box, at least 1 because
// 0 already means enough. So 2.9 is cut to 2 and gives 0, 1.7 gives 1, and 0.4 is cut to 0 and
// also gives 1.
std::int32_t TraverseApplC::freeMemoryToShow(double freePercent)
{
    // The range test comes before the cast, since converting NaN or a number too large for the
    // integer type is undefined. Such values count as 0 percent and so lead to the box.
    const std::int32_t percent = freePercent >= 1.0 && freePercent < 101.0 ? static_cast<std::int32_t>(freePercent) : 0;
    if (percent >= static_cast<std::int32_t>(TRAAPPL_MIN_FREE_PERCENT))
        return 0;
    return percent == 0 ? 1 : percent;
}

// True without a box when memory suffices; otherwise only the operator's answer 1 lets the caller
// go on.
bool TraverseApplC::confirmFreeMemory()
{
    const std::int32_t shown = freeMemoryToShow(getJobMemoryUsePercent());
    if (shown == 0)
        return true;
    TraFreeMemoryMsgC box(shown);
    return box.run() == 1;
}
