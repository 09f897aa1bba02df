/*
 * Runs the construction program as a state machine: the step in m_data decides which dialog
 * m_current points to. Events go to the dialog first; the command that comes back, or one made
 * here for a key or the timer, passes through filterCommand, which opens the step's dialog or a
 * sub-application. enterStep makes the dialog and showStepDialog puts it on the stack, so the two
 * are called in that order. m_current may be on the stack or not, and each place that deletes
 * dialogs checks this to free it once. A start after the end passes through the resume step, where
 * a timer records the setup and leads to the start menu.
 */
#include "app/programs/reference/construction/ConstructionApplC.h"

#include <cmath>
#include <cstring>

#include "app/framework/ApplCmdC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DialogAdgC.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/EventC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/SettingsServicesIC.h"
#include "app/framework/SetupServicesIC.h"
#include "app/framework/TimerEvtC.h"
#include "app/framework/UserDlgCmdC.h"
#include "app/framework/UserKeyFunctionsIC.h"
#include "app/menus/EdmTargetToggle.h"
#include "app/menus/FncDlgC.h"
#include "app/menus/InitDlgC.h"
#include "app/menus/MenuSupport.h"
#include "app/programs/reference/construction/CnsAsBuiltCheckDlgC.h"
#include "app/programs/reference/construction/CnsBaseLineDlgC.h"
#include "app/programs/reference/construction/CnsDialogSupport.h"
#include "app/programs/reference/construction/CnsLayoutDlgC.h"
#include "app/programs/reference/construction/CnsMsgBoxes.h"
#include "app/programs/reference/construction/CnsShiftLineDlgC.h"
#include "app/services/CurrentJob.h"
#include "app/services/JobRecording.h"
#include "app/services/MeasuredValues.h"

namespace
{
constexpr unsigned short CNSAPPL_STATUS_FACE = 170;
constexpr unsigned short CNSAPPL_JOB_TEXT = 913;
constexpr unsigned short CNSAPPL_STATION_TEXT = 912;
constexpr unsigned short CNSAPPL_TARGET_TEXT = 72;
constexpr std::uint8_t CNSAPPL_ORIENTATION_SUB_ID = 5;
// The measuring command 3 with stop: no distance runs on after the end.
constexpr std::int32_t CNSAPPL_STOP_DISTANCE = 3;
// Names of the sub-applications when they are not available.
constexpr TEXT_ID CNSAPPL_JOB_NAME = 9502;
constexpr TEXT_ID CNSAPPL_EDM_NAME = 9503;

// On failure the text is made empty, so callers can compare it without checking the result.
bool cnsSystemText(unsigned short id, char (&text)[DEV_SYS_TEXT_SIZE])
{
    if (devGetSysAscii(id, text) == 0)
        return true;
    text[0] = '\0';
    return false;
}
} // namespace

ConstructionApplC::ConstructionApplC() : m_started(0), m_current(nullptr), m_userCommand(CMD_KIND_USER, 0)
{
    // The data is reset before the step is set, and no dialog is made yet; start() makes it from
    // this step.
    resetConstructionData(m_data);
    devMeasAngle();
    setConstructionStep(m_data, CNS_STEP_START);
}

ConstructionApplC::~ConstructionApplC()
{
    // Setting the ended step first makes stop() take its branch that frees the dialogs and stops
    // the distance. This is skipped when the program has already ended and been stopped.
    if (m_data.step != CNS_STEP_ENDED || m_started != 0)
    {
        enterStep(CNS_STEP_ENDED);
        stop();
    }
    m_resumeTimer.release();
    // What stop left on the stack is this program's; the current dialog too
    // when it was never pushed.
    while (getTopDialog() != nullptr)
    {
        // The current dialog may be among those popped; clearing m_current then keeps the delete
        // after the loop from freeing it twice.
        DialogAdgC* popped = popDialog();
        if (popped == m_current)
            m_current = nullptr;
        delete popped;
    }
    delete m_current;
    m_current = nullptr;
}

DialogAdgC* ConstructionApplC::createStepDialog(std::int32_t step)
{
    switch (step)
    {
    case CNS_STEP_START:
        return new CnsStartDlgC(&m_data);
    case CNS_STEP_MEASURE_START:
        return new CnsMeasStartPntDlgC(&m_data);
    case CNS_STEP_MEASURE_END:
        return new CnsMeasEndPntDlgC(&m_data);
    case CNS_STEP_ENTER_START:
        return new CnsEnterStartPntEnhC(&m_data);
    case CNS_STEP_ENTER_END:
        return new CnsEnterEndPntEnhC(&m_data);
    case CNS_STEP_PLAUSIBILITY:
        return new CnsPlausibilityCheckDlgC(&m_data);
    case CNS_STEP_AS_BUILT:
        return new CnsAsBuiltCheckDlgC(&m_data);
    case CNS_STEP_SHIFT:
        return new CnsShiftLineDlgC(&m_data);
    case CNS_STEP_LAYOUT:
        return new CnsLayoutDlgC(&m_data);
    default:
        return nullptr;
    }
}

std::int16_t ConstructionApplC::stepDialogId(std::int32_t step)
{
    // Indexed by step, so the order must follow the step numbers and each id must equal the
    // DIALOG_ID of the dialog createStepDialog makes for that step. Steps 0, 1 and 11 have no
    // dialog and give 0, as does a step outside the table.
    static const std::int16_t ids[] = {0, 0, 9500, 9520, 9540, 9560, 9580, 9600, 9640, 9660, 9620, 0};
    return step >= 0 && step <= CNS_STEP_ENDED ? ids[step] : 0;
}

int ConstructionApplC::enterStep(std::int32_t step)
{
    setConstructionStep(m_data, step);
    // Compared by id before a dialog is made: making one has effects (a
    // next free point id, cleared differences).
    const std::int16_t id = stepDialogId(step);
    // A step without a dialog leaves m_current untouched: after the change to the ended step the
    // old dialog still exists until stop() deletes it.
    if (id == 0 || (m_current != nullptr && m_current->getId() == id))
        return 1;
    DialogAdgC* created = createStepDialog(step);
    if (created == nullptr)
        return 1;
    // The dialog it replaces goes with the replace command (it is on the
    // stack) or here (it is not).
    if (m_current != nullptr && !holdsDialog(m_current))
        delete m_current;
    m_current = created;
    return 1;
}

void ConstructionApplC::showStepDialog(CommandC*& command)
{
    // The pending command is deleted in either case, so the caller must not use it afterwards;
    // null is allowed.
    delete command;
    // A current dialog that is already on the stack needs no replacing, and a step without one has
    // nothing to show.
    if (m_current == nullptr || holdsDialog(m_current))
    {
        command = new NopCmdC();
        return;
    }
    auto* replace = new DlgCmdC();
    replace->setOperation(m_current, DLG_OP_REPLACE);
    replace->setExecutor(this);
    command = replace;
}

bool ConstructionApplC::start()
{
    clearDistanceMeasurement();
    // An ended program starts again without a dialog; the resume timer brings the start menu. For
    // a program that was merely stopped, the dialog kept in m_current is still there, enterStep
    // finds its id unchanged, and it is pushed again with its contents.
    if (m_data.step == CNS_STEP_ENDED)
    {
        enterStep(CNS_STEP_RESUME);
    }
    else
    {
        enterStep(m_data.step);
        if (m_data.step != CNS_STEP_RESUME && m_current != nullptr && !holdsDialog(m_current))
        {
            if (!pushDialog(m_current))
                return false;
        }
    }
    if (m_data.step == CNS_STEP_RESUME)
        m_resumeTimer.start(RESUME_PERIOD_MS);
    // While resuming after the end the stack is empty, so the base class start is left out and the
    // start still succeeds.
    if (getTopDialog() != nullptr && !ApplicationC::start())
    {
        DialogAdgC* popped = popDialog();
        // The current dialog is taken off the stack but not deleted, since m_current still owns it
        // for another try.
        if (popped != m_current)
            delete popped;
        return false;
    }
    m_started = 1;
    return true;
}

bool ConstructionApplC::stop()
{
    const bool stopped = UserApplicationC::stop();
    m_started = 0;
    if (m_data.step == CNS_STEP_ENDED)
    {
        while (getTopDialog() != nullptr)
        {
            // The current dialog is skipped here and deleted once after the loop, whether it was
            // on the stack or not.
            DialogAdgC* popped = popDialog();
            if (popped != m_current)
                delete popped;
        }
        delete m_current;
        m_current = nullptr;
        devMeasDist(static_cast<TMC_MEASURE_PRG>(CNSAPPL_STOP_DISTANCE), true);
        return stopped;
    }
    // The program's dialog stays for the next start; a function menu on
    // top goes.
    if (DialogAdgC* top = getTopDialog())
        if (top->getId() == FNC_DIALOG)
            delete popDialog();
    // Popped but not deleted when it is the current dialog, so m_current is then the one pointer
    // that owns it until the next start pushes it again.
    if (DialogAdgC* popped = popDialog())
        if (popped != m_current)
            delete popped;
    return stopped;
}

bool ConstructionApplC::isTopDialogUsable() const
{
    // No current dialog is accepted, as in the resume step; a step of 0 is not.
    return ApplicationC::isTopDialogUsable() && m_data.step != 0 && (m_current == nullptr || m_current->isUsable());
}

void ConstructionApplC::handleEvent(EventC* event, CommandC*& command)
{
    const std::int32_t type = event != nullptr ? event->getType() : UI_EVENT_NONE;
    if (type != UI_EVENT_KEY && type != UI_EVENT_MEASUREMENT && type != UI_EVENT_TIMER)
    {
        UserApplicationC::handleEvent(event, command);
        return;
    }
    // The dialog handles the event before the program does. A key is looked at here when no
    // command came back, so a dialog that answers escape itself keeps it from ending the program.
    if (EventHandlerC* next = getNextHandler())
        next->handleEvent(event, command);
    if (type == UI_EVENT_KEY)
    {
        const KeyEvtC* key = KeyEvtC::fromEvent(event);
        if (command == nullptr && key != nullptr)
            onKey(key->getKeyCode(), command);
    }
    else if (type == UI_EVENT_MEASUREMENT)
    {
        onMeasurementEvent();
    }
    else
    {
        // Other timers' events arrive here too, so the id has to match that of the running resume
        // timer.
        const TimerEvtC* timer = TimerEvtC::fromEvent(event);
        if (timer != nullptr && m_resumeTimer.isRunning() && timer->getTimerId() == m_resumeTimer.getId())
            onResumeTimer(command);
    }
    if (command != nullptr && command->getTarget() == nullptr)
        command->setTarget(this);
    filterCommand(command);
}

void ConstructionApplC::filterCommand(CommandC*& command)
{
    if (command == nullptr)
        return;
    // An application command is taken as a request from a dialog while subApplicationRequest is
    // set; otherwise, like the end command from endProgram, it goes on to the base class.
    if (command->getKind() == CMD_KIND_APPL && m_data.subApplicationRequest != 0)
        onApplCommand(command);
    else if (command->getKind() == CMD_KIND_USER_DLG)
        onDialogCommand(command);
    else
        UserApplicationC::filterCommand(command);
}

void ConstructionApplC::onApplCommand(CommandC*& command)
{
    // The request is cleared before the sub-application is started, so a later application command
    // is not taken for the same request again.
    const std::int32_t request = m_data.subApplicationRequest;
    m_data.subApplicationRequest = 0;
    delete command;
    command = nullptr;
    // Request 1 opens the job selection, any other value the EDM setup. Without the service a null
    // application is passed on, together with the name to show.
    if (request == 1)
    {
        SetupServicesIC* setup = SetupServicesIC::instance();
        command = startOrNotAvailable(setup != nullptr ? setup->createJobSelectionAppl(PROGRAM_CODE) : nullptr,
                                      CNSAPPL_JOB_NAME);
    }
    else
    {
        SettingsServicesIC* settings = SettingsServicesIC::instance();
        command = startOrNotAvailable(settings != nullptr ? settings->createEdmSetupAppl(PROGRAM_CODE, 0) : nullptr,
                                      CNSAPPL_EDM_NAME);
    }
    if (command->getTarget() == nullptr)
        command->setTarget(this);
}

void ConstructionApplC::onDialogCommand(CommandC*& command)
{
    // Only the step's own dialogs answer with a dialog command; the function
    // menu's and the PIN entry's commands are of their own kind and pass.
    enterStep(m_data.step);
    showStepDialog(command);
}

void ConstructionApplC::onKey(std::int32_t key, CommandC*& command)
{
    switch (key)
    {
    case KEY_ESC:
        onEscape(command);
        return;
    case KEY_USER1:
    case KEY_USER2:
        onUserKey(key, command);
        return;
    case KEY_SYSTEM:
        openFunctionMenu(command);
        return;
    default:
        return;
    }
}

void ConstructionApplC::onUserKey(std::int32_t key, CommandC*& command)
{
    UserKeyFunctionsIC* functions = UserKeyFunctionsIC::instance();
    if (functions == nullptr)
    {
        devBeepAlarm();
        command = new NopCmdC();
        return;
    }
    const std::int32_t function = functions->getUserKeyFunction(key);
    // Function 0 is the EDM target toggle, done right here; other functions go to the service.
    // Either way a command goes back to the caller.
    if (function == 0)
    {
        toggleEdmTargetMode(PROGRAM_CODE, true, false);
        if (command == nullptr)
            command = new UserCmdC(CMD_KIND_USER, 0);
        return;
    }
    functions->runQuickFunction(function, PROGRAM_CODE, command);
    if (command == nullptr)
        command = new NopCmdC();
}

void ConstructionApplC::openFunctionMenu(CommandC*& command)
{
    auto* open = new DlgCmdC();
    open->setOperation(new FncDlgC(PROGRAM_CODE, PROGRAM_CODE, FNC_SUB_ID), DLG_OP_OPEN);
    open->setExecutor(this);
    command = open;
}

void ConstructionApplC::onMeasurementEvent()
{
    // Status 1 opens the box and status 0 closes it again, see CnsWrongFaceDlgC. When the status
    // cannot be read, no box appears.
    short face = 0;
    if (devGetStatus(CNSAPPL_STATUS_FACE, face) == 0 && face == 1)
    {
        CnsWrongFaceDlgC box;
        box.run();
    }
}

void ConstructionApplC::onEscape(CommandC*& command)
{
    // Kept as a copy because endProgram sets the step to ended, while the choice of what to
    // restore still needs the step that was left.
    const std::int32_t step = m_data.step;
    switch (step)
    {
    // The start menu ends without a question and puts nothing back.
    case CNS_STEP_START:
        delete command;
        endProgram(command);
        return;
    case CNS_STEP_ENTER_START:
    case CNS_STEP_ENTER_END:
    case CNS_STEP_SHIFT:
    {
        std::int32_t back = CNS_STEP_AS_BUILT;
        if (step == CNS_STEP_ENTER_START)
            back = CNS_STEP_MEASURE_START;
        else if (step == CNS_STEP_ENTER_END)
            back = CNS_STEP_MEASURE_END;
        enterStep(back);
        showStepDialog(command);
        return;
    }
    case CNS_STEP_MEASURE_START:
    case CNS_STEP_MEASURE_END:
    case CNS_STEP_PLAUSIBILITY:
    case CNS_STEP_AS_BUILT:
    case CNS_STEP_LAYOUT:
    {
        CnsSureToTermDlgC box;
        // Any answer but 1 keeps the step and its dialog.
        if (box.run() != 1)
        {
            delete command;
            command = new NopCmdC();
            command->setTarget(this);
            return;
        }
        delete command;
        endProgram(command);
        if (step == CNS_STEP_AS_BUILT || step == CNS_STEP_LAYOUT)
        {
            // The instrument leaves set up in the system of the given points.
            restoreDesignStation(m_data);
            setUpAndRecordConstructionStation(m_data);
        }
        else
        {
            // Before the layout and the as-built check, the instrument height is put back first
            // and then the saved station is written.
            restoreInstrumentHeight(m_data);
            writeSavedStation(m_data);
        }
        return;
    }
    default:
        return;
    }
}

// The pointer is overwritten without a delete, so callers must delete the old command first. No
// dialog is freed here; that is left to stop().
void ConstructionApplC::endProgram(CommandC*& command)
{
    auto* end = new ApplCmdC();
    end->setOperation(nullptr, APPL_OP_END);
    command = end;
    enterStep(CNS_STEP_ENDED);
}

bool ConstructionApplC::lastStationMatches(const char* jobName, const char* stationId)
{
    return InitDlgC::isStationCurrent(jobName, stationId, false);
}

bool ConstructionApplC::lastOrientationMatches(const char* jobName, const char* stationId, const char* targetId)
{
    return InitDlgC::isOrientationCurrent(jobName, stationId, targetId);
}

bool ConstructionApplC::recordSetupIfChanged()
{
    char job[DEV_SYS_TEXT_SIZE] = {};
    char station[DEV_SYS_TEXT_SIZE] = {};
    char target[DEV_SYS_TEXT_SIZE] = {};
    cnsSystemText(CNSAPPL_JOB_TEXT, job);
    cnsSystemText(CNSAPPL_STATION_TEXT, station);
    cnsSystemText(CNSAPPL_TARGET_TEXT, target);
    // The station and the orientation reach the job together or not at all
    // (each writer shows its box when it fails).
    FSWriteTransactionC whole = beginJobAction();
    // Stays true when station and orientation both match the job, so an unchanged setup counts as
    // success. A failed station write skips the orientation, and the transaction is then not
    // committed.
    bool recorded = true;
    if (!lastStationMatches(job, station))
        recorded = recordStationForProgram(PROGRAM_CODE, 0, false, nullptr);
    if (recorded && !lastOrientationMatches(job, station, target))
        recorded = recordOrientationIfNeeded(PROGRAM_CODE, CNSAPPL_ORIENTATION_SUB_ID, false, nullptr,
                                             FSRecordRefT::empty(), FSRecordRefT::empty());
    return recorded && commitJobAction(whole);
}

void ConstructionApplC::onResumeTimer(CommandC*& command)
{
    // Released first, so the timer works once for each start.
    m_resumeTimer.release();
    setConstructionStep(m_data, CNS_STEP_START);
    delete command;
    // This command makes no dialog itself: handleEvent passes it to filterCommand after this
    // method returns, and onDialogCommand then opens the dialog of the start step set above.
    command = new UserDlgCmdC(0, 0);
    command->setTarget(this);
    // A default job made here (with its corrections), the station and the
    // orientation: together or not at all. Nothing is written before the
    // job is made, so its file is attached inside the transaction.
    FSWriteTransactionC whole(nullptr, {});
    // The start dialog opens also when no job could be opened or made.
    const bool jobReady = cnsIsJobUsable() || openOrCreateDefaultJob(PROGRAM_CODE, true);
    // The outer transaction is committed when both the setup and the job succeeded. If either
    // failed, it is left uncommitted, while the start dialog still opens through the command made
    // above.
    if (recordSetupIfChanged() && jobReady)
        commitJobAction(whole);
}
