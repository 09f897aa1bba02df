/*
 * Measures and records the backsight targets of an orientation: keys, softkeys and measurement
 * events end in methods that write observations to the shared SetOrientationDataT and renew the
 * displayed deviations. The command reference carries the answer back, a no-op while the dialog
 * stays open or a close command after m_result is set. Activation loads the current target first,
 * because the deviations and the state text derive from it. Recording runs through the point and
 * target checks, the store with its rollback and the face comparison; then the user's answers
 * choose between the next point and finishing.
 */
#include "app/programs/station/SorMeasureDlgC.h"

#include <cmath>
#include <numbers>

#include "app/adgets/AngleAdgC.h"
#include "app/adgets/AngleDifferenceAdgC.h"
#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/PointNoAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/framework/BusyStateGuardC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/EventC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/SettingsServicesIC.h"
#include "app/menus/MenuSupport.h"
#include "app/programs/station/SetOrientationDataT.h"
#include "app/programs/station/SorAnotherPntMsgBoxC.h"
#include "app/programs/station/SorExitMsgBoxC.h"
#include "app/programs/station/SorInvalidTargetPtMsgBoxC.h"
#include "app/programs/station/SorMaxPointsMsgBoxC.h"
#include "app/programs/station/SorNoDataMeasMsgBoxC.h"
#include "app/services/ConfirmHz0DlgC.h"
#include "app/services/ErrMeasFailedDlgC.h"
#include "app/services/IntMemoryFullDlgC.h"
#include "app/services/JobRecording.h"
#include "app/services/MeasuredValues.h"
#include "app/services/MeasurementWrappers.h"
#include "app/services/PointIds.h"
#include "platform/CoreTypes.h"

namespace
{
constexpr double SORMEASURE_PI = std::numbers::pi;
constexpr std::uint8_t SORMEASURE_EDM_PROGRAM = 'g';

void sorMeasureShowInvalidTarget()
{
    SorInvalidTargetPtMsgBoxC box;
    box.run();
}

// Replaces the answer in the caller's slot and frees the old one, so no command leaks. The new
// answer must be a different object, since the old one is deleted before the assignment.
void sorMeasureAnswer(CommandC*& command, CommandC* answer)
{
    delete command;
    command = answer;
}
}  // namespace

SorMeasureDlgC::SorMeasureDlgC(SetOrientationDataT* data)
    : MeasureDlgC(DIALOG_ID), m_hzDeviation(INVALID_DOUBLE), m_orientation(INVALID_DOUBLE),
      m_distanceDeviation(INVALID_DOUBLE), m_targetAzimuth(INVALID_DOUBLE), m_currentTargetAzimuth(INVALID_DOUBLE),
      m_data(data), m_result(0), m_activating(false), m_closeCommand(DIALOG_ID)
{
    // The softkeys' copies take the bar as their target; a copy that closes
    // the dialog gets the dialog (makeClose).
    m_closeCommand.setOperation(nullptr, DLG_OP_CLOSE);
    // The adgets get the addresses of the members, so the computing methods only write members and
    // leave the fields alone.
    m_targetStateField = new StringAdgC(TARGET_STATE_FIELD, &m_targetState, nullptr);
    m_targetIdField = new PointNoAdgC(TARGET_ID_FIELD, &m_targetId, nullptr);
    m_hzDeviationField = new AngleDifferenceAdgC(HZ_DEVIATION_FIELD, &m_hzDeviation, nullptr, 0);
    m_orientationField = new AngleDifferenceAdgC(ORIENTATION_FIELD, &m_orientation, nullptr, 0);
    m_distanceDeviationField = new DistanceAdgC(DISTANCE_DEVIATION_FIELD, &m_distanceDeviation, nullptr, 0, INVALID_DOUBLE);
    m_targetAzimuthField = new AngleAdgC(TARGET_AZIMUTH_FIELD, &m_currentTargetAzimuth, nullptr, 0);
    m_softkeys = new SoftkeysAdgC(SOFTKEY_BAR);
    // All five keys share the same close command; onSoftkey tells them apart by the pressed key,
    // not by the command.
    for (std::int16_t key : {KEY_ALL, KEY_DIST, KEY_REC, KEY_EDM, KEY_HZ0})
        m_softkeys->addSoftkey(key, &m_closeCommand);
    // Null data is tolerated here: the displayed values stay INVALID_DOUBLE and isUsable reports
    // false.
    if (m_data != nullptr)
    {
        computeOrientation(*m_data);
        m_currentTargetAzimuth = m_data->targetAzimuth(-1);
    }
    restartMeasurement();
}

SorMeasureDlgC::~SorMeasureDlgC()
{
    // The widgets point at the adgets: they go first.
    hide();
    delete m_softkeys;
    delete m_targetAzimuthField;
    delete m_distanceDeviationField;
    delete m_orientationField;
    delete m_hzDeviationField;
    delete m_targetIdField;
    delete m_targetStateField;
}

// Returns a new command that the caller owns. Its target is the dialog instead of the softkey bar,
// so onSoftkey does not take it for a pressed key and leaves it in place when handleEvent filters
// it.
CommandC* SorMeasureDlgC::makeClose() const
{
    CommandC* close = m_closeCommand.clone();
    close->setTarget(const_cast<SorMeasureDlgC*>(this));
    return close;
}

void SorMeasureDlgC::handleEvent(EventC* event, CommandC*& command)
{
    const std::int32_t type = event != nullptr ? event->getType() : UI_EVENT_NONE;
    if (type != UI_EVENT_KEY && type != UI_EVENT_MEASUREMENT)
    {
        MeasureDlgC::handleEvent(event, command);
        return;
    }
    // The next handler sees the event first. The keys below act only if it left the command null,
    // so a key that an adget has answered is not used twice.
    if (EventHandlerC* next = getNextHandler())
        next->handleEvent(event, command);
    if (type == UI_EVENT_KEY)
    {
        const KeyEvtC* key = KeyEvtC::fromEvent(event);
        if (command == nullptr && key != nullptr)
        {
            switch (key->getKeyCode())
            {
            case KEY_ESC:
                onEscape(command);
                break;
            case KEY_TRIGGER_2:
                measureOnly(command);
                break;
            case KEY_TRIGGER_1:
                measureAndRecord(command);
                break;
            default:
                // FNC and the user keys are the program's.
                break;
            }
        }
    }
    else
    {
        refreshDeviations(event, command);
    }
    // Only an answer without a target is given the dialog. One aimed at the softkey bar must keep
    // that target, or onSoftkey would not recognise it.
    if (command != nullptr && command->getTarget() == nullptr)
        command->setTarget(this);
    filterCommand(command);
}

void SorMeasureDlgC::filterCommand(CommandC*& command)
{
    if (command != nullptr && command->getKind() == CMD_KIND_DLG)
        onSoftkey(command);
    else
        MeasureDlgC::filterCommand(command);
}

bool SorMeasureDlgC::isUsable() const
{
    return MeasureDlgC::isUsable() && getKind() == KIND && m_data != nullptr;
}

void SorMeasureDlgC::activate()
{
    // A nested call during loadTarget or the base activation returns at once, so the target is not
    // loaded again halfway through.
    if (m_activating)
        return;
    m_activating = true;
    loadTarget();
    MeasureDlgC::activate();
    m_activating = false;
}

void SorMeasureDlgC::deactivate()
{
    MeasureDlgC::deactivate();
}

void SorMeasureDlgC::onSoftkey(CommandC*& command)
{
    // Dialog commands with another value or target pass through unchanged, among them the close
    // commands from makeClose.
    if (command->getValue() != DIALOG_ID || command->getTarget() != m_softkeys)
        return;
    const std::int16_t pressed = m_softkeys->getPressedSoftkey();
    switch (pressed)
    {
    case KEY_ALL:
        measureAndRecord(command);
        return;
    case KEY_DIST:
        measureOnly(command);
        sorMeasureAnswer(command, new NopCmdC());
        return;
    case KEY_REC:
        recordAndContinue(command);
        return;
    case KEY_EDM:
    {
        SettingsServicesIC* settings = SettingsServicesIC::instance();
        sorMeasureAnswer(command, startOrNotAvailable(
                                      settings != nullptr ? settings->createEdmSetupAppl(SORMEASURE_EDM_PROGRAM, 0)
                                                          : nullptr,
                                      KEY_EDM));
        return;
    }
    case KEY_HZ0:
        confirmHzZero();
        sorMeasureAnswer(command, new NopCmdC());
        return;
    default:
        return;
    }
}

// Takes the point from the data's current target. Without one, a default point replaces the old
// contents, so nothing of an earlier target stays on display.
void SorMeasureDlgC::loadTarget()
{
    const SorTargetT* current = m_data != nullptr ? m_data->getCurrentTarget() : nullptr;
    if (current != nullptr)
        m_target.assign(current->point);
    else
        m_target.assign(SOR_CoordPointC());
    refreshTargetDisplay();
}

void SorMeasureDlgC::refreshTargetDisplay()
{
    m_targetId.assignNarrow(m_target.pointId);
    double distance = INVALID_DOUBLE;
    double heightDifference = INVALID_DOUBLE;
    // Only the azimuth is kept; distance and height difference just satisfy the call. It has to be
    // known before computeDeviations, which subtracts the circle reading from it.
    if (m_data != nullptr)
        m_data->pointPolar(m_target, m_targetAzimuth, distance, heightDifference);
    else
        m_targetAzimuth = INVALID_DOUBLE;
    computeDeviations();
    formatTargetState();
    restartMeasurement();
}

// Builds the entered count and the face marks. Two entered targets with both faces valid on the
// current one give "2/I II"; with face two alone the text is "2/  II", as the first mark stays
// blank.
void SorMeasureDlgC::formatTargetState()
{
    const SorTargetT* current = m_data != nullptr ? m_data->getCurrentTarget() : nullptr;
    char mark[5] = "    ";
    if (current != nullptr && current->observations[SorTargetT::FACE_ONE].valid != 0)
        mark[0] = 'I';
    if (current != nullptr && current->observations[SorTargetT::FACE_TWO].valid != 0)
    {
        mark[2] = 'I';
        mark[3] = 'I';
    }
    m_targetState.format("%1d/%4s", m_data != nullptr ? static_cast<int>(m_data->enteredTargets) : 0, mark);
}

void SorMeasureDlgC::computeDeviations()
{
    m_hzDeviation = INVALID_DOUBLE;
    m_distanceDeviation = INVALID_DOUBLE;
    if (m_data == nullptr)
        return;
    // Validity is tested with less-than against INVALID_DOUBLE, so one missing value leaves the
    // deviation invalid instead of giving a meaningless angle.
    if (m_targetAzimuth < INVALID_DOUBLE && m_hz < INVALID_DOUBLE && m_v < INVALID_DOUBLE &&
        m_data->runningOrientation < INVALID_DOUBLE)
    {
        double d = m_targetAzimuth - m_hz - m_data->runningOrientation;
        // A V reading above a half turn means the second face, where the Hz reading is a half turn
        // away from the first.
        if (m_v > SORMEASURE_PI)
            d -= SORMEASURE_PI;
        // Brings the difference into the range from minus to plus a half turn; the two full turns
        // are added because fmod keeps the sign of its dividend. In degrees, azimuth 10, Hz 195 in
        // face two and orientation 0 give -185, then -365; adding 720 leaves 355, which becomes
        // -5.
        d = std::fmod(d + 4.0 * SORMEASURE_PI, 2.0 * SORMEASURE_PI);
        if (d > SORMEASURE_PI)
            d -= 2.0 * SORMEASURE_PI;
        m_hzDeviation = d;
    }
    const SorTargetT* current = m_data->getCurrentTarget();
    if (current != nullptr && m_distanceValid && current->point.hasPlanPosition() &&
        m_data->station.hasPlanPosition() && m_measuredHorizontalDistance < INVALID_DOUBLE)
    {
        const double dE = current->point.easting - m_data->station.easting;
        const double dN = current->point.northing - m_data->station.northing;
        // Distance from the coordinates minus the measured one, which is first scaled by both ppm
        // corrections. With 500.00 from the coordinates, 500.00 measured and corrections of -20
        // and -80 ppm, the measured value becomes 499.95 and the deviation +0.05.
        m_distanceDeviation =
            std::sqrt(dE * dE + dN * dN) -
            m_measuredHorizontalDistance *
                (1.0 + (m_data->corrections.heightPpm + m_data->corrections.projectionPpm) * 0.000001);
    }
}

void SorMeasureDlgC::refreshDeviations(EventC* event, CommandC*& command)
{
    // The base takes in the event first, so that the deviations are computed from the new
    // readings.
    onMeasurementEvent(event, command);
    computeDeviations();
    // A command from the next handler is kept; otherwise the event is answered with a no-op, not
    // with null.
    if (command == nullptr)
        command = new NopCmdC();
}

// Measures and keeps the observation in the program's data without calling
// storeCurrentObservation, so this path writes no job record and asks no questions.
void SorMeasureDlgC::measureOnly(CommandC*& command)
{
    // Answered before anything can fail, so the early returns below leave a valid no-op behind.
    sorMeasureAnswer(command, new NopCmdC());
    if (m_data == nullptr)
        return;
    measureDistance(nullptr);
    m_data->loadSystemValues();
    MeasurementC measurement;
    if (!measurement.read())
        return;
    SorMeasConditionsT conditions;
    readMeasConditions(conditions);
    m_data->loadSystemValues();
    m_data->storeObservation(1, measurement, conditions);
    m_data->markTargetCompleted();
    // computeDeviations works with the running orientation while the orientation field shows the
    // result of computeOrientation, so both are renewed before the deviations.
    m_data->updateRunningOrientation();
    computeOrientation(*m_data);
    m_orientation = m_data->orientation;
    computeDeviations();
}

void SorMeasureDlgC::measureAndRecord(CommandC*& command)
{
    // The checks come before measureAll, so no measurement is started for a target that could not
    // be recorded. recordTarget repeats them because the REC key enters there directly.
    if (!checkPointIdUsable(m_targetId, false))
    {
        sorMeasureShowInvalidTarget();
        sorMeasureAnswer(command, new NopCmdC());
        return;
    }
    if (!checkTargetUsable() || !measureAll(nullptr))
    {
        sorMeasureAnswer(command, new NopCmdC());
        return;
    }
    recordAndContinue(command);
}

bool SorMeasureDlgC::checkTargetUsable()
{
    if (!m_target.hasPlanPosition() || m_target.pointId[0] == '\0')
    {
        devBeepAlarm();
        sorMeasureShowInvalidTarget();
        return false;
    }
    if (m_data == nullptr)
        return false;
    // Once TARGETS targets are completed, only an id already in the set is accepted: a known
    // target can be measured again, but no further one is added.
    if (m_data->completedTargets < SetOrientationDataT::TARGETS || m_data->findTarget(m_targetId) > 0)
        return true;
    devBeepAlarm();
    return false;
}

void SorMeasureDlgC::recordAndContinue(CommandC*& command)
{
    // The dialog stays open here after an unusable point, a failed read or store, or faces that
    // differ too much. Null data ends here too, as checkTargetUsable refuses it, so m_data can be
    // used below.
    if (!recordTarget())
    {
        ErrMeasFailedDlgC box;
        box.run();
        sorMeasureAnswer(command, new NopCmdC());
        return;
    }
    // The inner block destroys the box before finish can open one of its own.
    int another = 0;
    {
        SorAnotherPntMsgBoxC box;
        another = box.run();
    }
    if (another == 0)
    {
        finish(command);
        return;
    }
    // Reached only if the user wants another target. With four completed the dialog just closes
    // for the next point; with five the second box asks, and only the answer 1 finishes.
    if (m_data->completedTargets > 4)
    {
        int answer = 0;
        {
            SorMaxPointsMsgBoxC box;
            answer = box.run();
        }
        if (answer == 1)
        {
            finish(command);
            return;
        }
    }
    m_result = RESULT_NEXT_POINT;
    sorMeasureAnswer(command, makeClose());
}

bool SorMeasureDlgC::recordTarget()
{
    if (!checkPointIdUsable(m_targetId, false))
    {
        sorMeasureShowInvalidTarget();
        return false;
    }
    BusyStateGuardC busy;
    if (!checkTargetUsable())
        return false;
    m_data->loadSystemValues();
    const bool stored = storeTarget();
    if (stored)
        devBeepLong();
    // Runs after a failed store as well: the rollback or the face check may have changed the
    // observations, so the deviations and face marks are derived again in either case.
    restartMeasurement();
    computeDeviations();
    formatTargetState();
    return stored;
}

// Changes the data in memory first and then writes the record from it, which is why a refused
// write has to be undone. True means that the running orientation was updated and the faces agree.
bool SorMeasureDlgC::storeTarget()
{
    MeasurementC measurement;
    if (!checkTargetUsable() || !measurement.read())
        return false;
    SorMeasConditionsT conditions;
    readMeasConditions(conditions);
    m_data->loadSystemValues();
    // A store that fails (refused, or the job's file held) leaves the
    // target, its faces and the running orientation as before the key.
    SorTargetT* current = m_data->getCurrentTarget();
    const SorTargetT targetBefore = current != nullptr ? *current : SorTargetT{};
    const std::int32_t completedBefore = m_data->completedTargets;
    const std::uint8_t storedBefore = m_data->targetStored;
    const std::int32_t lastFaceBefore = m_data->lastStoredFace;
    const double runningBefore = m_data->runningOrientation;
    m_data->storeObservation(1, measurement, conditions);
    m_data->markTargetCompleted();
    const bool running = m_data->updateRunningOrientation();
    // With serial recording the record goes out over RS232 instead of into the job, and the
    // rollback below does not apply.
    if (isRecordingToSerial())
    {
        const SorTargetT* current = m_data->getCurrentTarget();
        FixStringT id;
        id.assignNarrow(current != nullptr ? current->point.pointId : "");
        sendMeasRecordRs232(&id);
    }
    else if (!m_data->storeCurrentObservation())
    {
        // Undoes what the three calls before the write changed. If they come to change another
        // value of m_data, it needs a copy above and a line here.
        if (current != nullptr)
            *current = targetBefore;
        m_data->completedTargets = completedBefore;
        m_data->targetStored = storedBefore;
        m_data->lastStoredFace = lastFaceBefore;
        m_data->runningOrientation = runningBefore;
        IntMemoryFullDlgC box;
        box.run();
        return false;
    }
    const bool faces = checkFaceDifferences();
    if (!faces)
    {
        // Both faces are measured again: their records go first, the faces
        // only once they have; a delete that fails keeps both and says so.
        if (!m_data->deleteCurrentObservations())
        {
            IntMemoryFullDlgC box;
            box.run();
            return false;
        }
        m_data->setObservationFlags(0, 0);
        m_data->setObservationFlags(1, 0);
    }
    return running && faces;
}

bool SorMeasureDlgC::checkFaceDifferences()
{
    SorTargetT* current = m_data != nullptr ? m_data->getCurrentTarget() : nullptr;
    if (current == nullptr)
        return false;
    SorObservationT differences;
    compareFaces(differences, current->observations[SorTargetT::FACE_ONE], current->observations[SorTargetT::FACE_TWO]);
    return areFaceDifferencesWithinLimits(differences);
}

bool SorMeasureDlgC::areFaceDifferencesWithinLimits(const SorObservationT& differences)
{
    // Only upper limits are tested, so the differences must come without sign. A single one over
    // its limit is enough: a slope distance difference of 0.2 passes, while 0.25 fails even if
    // both angles agree.
    return !(differences.hz > FACE_ANGLE_LIMIT + FACE_LIMIT_ROUNDING ||
             differences.v > FACE_ANGLE_LIMIT + FACE_LIMIT_ROUNDING ||
             differences.slopeDistance > FACE_DISTANCE_LIMIT + FACE_LIMIT_ROUNDING ||
             differences.reflectorHeight > FACE_REFLECTOR_LIMIT + FACE_LIMIT_ROUNDING);
}

void SorMeasureDlgC::finish(CommandC*& command)
{
    if (!checkBeforeFinish())
    {
        sorMeasureAnswer(command, new NopCmdC());
        return;
    }
    // A single target is stored and applied right here. With more, nothing is written at this
    // point and the result code asks for the results to be shown.
    if (m_data->countMeasuredTargets() == 1)
    {
        // The instrument takes the orientation only once the job holds its
        // result: a failed write says so and changes nothing.
        if (!m_data->storeResults())
        {
            // The memory box appears only if the results could have been stored at all, so that
            // another cause is not reported as full memory.
            if (m_data->canStoreResults())
            {
                IntMemoryFullDlgC box;
                box.run();
            }
            sorMeasureAnswer(command, new NopCmdC());
            return;
        }
        if (!m_data->applyToInstrument())
        {
            sorMeasureAnswer(command, new NopCmdC());
            return;
        }
        m_result = RESULT_FINISHED;
    }
    else
    {
        m_result = RESULT_SHOW_RESULTS;
    }
    sorMeasureAnswer(command, makeClose());
}

bool SorMeasureDlgC::checkBeforeFinish()
{
    if (m_data == nullptr || checkCompensatorInRange(true) == 0 || !checkPointIdUsable(m_targetId, true))
        return false;
    // Recording updates only the running orientation, so the final one is computed here before
    // finish stores and applies it.
    const bool computed = computeOrientation(*m_data);
    const int measured = m_data->countMeasuredTargets();
    // Set before finish stores the results: 1 as soon as one target has the first face, 0 if, say,
    // all three targets were measured in the second face only.
    if (measured >= 1)
        m_data->faceOneFlag = m_data->countFaceOneTargets() != 0 ? 1 : 0;
    if (measured >= 1 && computed)
        return true;
    SorNoDataMeasMsgBoxC box;
    box.run();
    return false;
}

bool SorMeasureDlgC::confirmExit()
{
    // With nothing measured there is nothing to lose, so the dialog leaves without asking.
    if (m_data == nullptr || m_data->countMeasuredTargets() == 0)
        return true;
    SorExitMsgBoxC box;
    return box.run() == 1;
}

void SorMeasureDlgC::onEscape(CommandC*& command)
{
    if (confirmExit())
    {
        m_result = RESULT_LEAVE;
        sorMeasureAnswer(command, makeClose());
    }
    else
    {
        sorMeasureAnswer(command, new NopCmdC());
    }
}

void SorMeasureDlgC::confirmHzZero()
{
    int answer = 0;
    {
        ConfirmHz0DlgC box;
        answer = box.run();
    }
    if (answer != 1)
        return;
    BusyStateGuardC busy;
    // The distance is cleared before the circle is set, so it is gone even if setting fails. A
    // failure returns early and leaves the status and the second value below unwritten.
    clearDistanceMeasurement();
    if (devSetSysValue(21, 0.0, false) != 0)
    {
        devBeepAlarm();
        return;
    }
    devSetStatus(121, devGetStatusOr(122, 0));
    devSetSysValue(426, 0.0, false);
}
