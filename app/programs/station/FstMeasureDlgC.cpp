/*
 * Measures the free station's targets, checks each observation and records it, and lets the user
 * go on to the next target or to the computation. Keys come in through handleEvent and softkeys
 * through filterCommand; the measure-and-record softkey and the record softkey meet in
 * acceptAndRecord. Targets, counts and mode flags live in the shared data record, and an
 * observation that fails its check or its write is taken back from a snapshot. The dialog is left
 * by a command that carries a value for the receiver.
 */
#include "app/programs/station/FstMeasureDlgC.h"

#include <cmath>
#include <cstring>

#include "app/adgets/PointNoAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/framework/BusyStateGuardC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/GraphicsServicesIC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/SettingsServicesIC.h"
#include "app/menus/MenuSupport.h"
#include "app/programs/height/ConfirmSetDlgC.h"
#include "app/programs/station/FreeStationDataT.h"
#include "app/programs/station/FreeStationRecords.h"
#include "app/programs/station/FstCoordViewDlgC.h"
#include "app/programs/station/FstExitMsgBoxC.h"
#include "app/programs/station/FstHrMismatchMsgBoxC.h"
#include "app/programs/station/FstHzMismatchMsgBoxC.h"
#include "app/programs/station/FstInvTargetMsgBoxC.h"
#include "app/programs/station/FstMaxPntsMsgBoxC.h"
#include "app/programs/station/FstRemeasPtMsgBoxC.h"
#include "app/programs/station/FstSDMismatchMsgBoxC.h"
#include "app/programs/station/FstVMismatchMsgBoxC.h"
#include "app/programs/station/MeasCtrlC.h"
#include "app/programs/station/MeasMdlC.h"
#include "app/services/DateTimeTexts.h"
#include "app/services/ErrMeasFailedDlgC.h"
#include "app/services/IntMemoryFullDlgC.h"
#include "app/services/JobRecording.h"
#include "app/services/MeasuredValues.h"
#include "app/services/MeasurementWrappers.h"
#include "app/services/PointIds.h"
#include "app/storage/FSMeasurementC.h"
#include "app/storage/FSWriteTransactionC.h"

namespace
{
constexpr double FSTMEASURE_PI = 3.14159265358979323846;
constexpr std::uint8_t FSTMEASURE_APP_ID = 105;
constexpr unsigned short FSTMEASURE_FACE = 122;
constexpr unsigned short FSTMEASURE_TO_SERIAL = 76;
constexpr std::uint8_t FSTMEASURE_EDM_CODE = 'i';

double fstMeasureValue(unsigned short id)
{
    double display = INVALID_DOUBLE;
    double value = INVALID_DOUBLE;
    // Only the answer 1 lets the value through; with any other answer the caller gets the invalid
    // marker.
    return getSysValueOrInvalid(id, VALUE_CURRENT, display, value) == 1 ? value : INVALID_DOUBLE;
}

bool fstMeasureBeyond(double value, double limit)
{
    // A missing difference passes, as there is nothing to compare. The sign is ignored and the
    // limit itself still passes: with a limit of 0.01, -0.02 is refused and 0.01 is not.
    return isValidDouble(value) && std::fabs(value) > limit;
}

FixStringT fstMeasureLimitText(double limit)
{
    FixStringT text;
    text.format("%f", limit);
    return text;
}

// The snapshot a refused observation returns to.
struct FstMeasureSnapshotT
{
    // The whole array is kept, not just the current target, because storing an observation can
    // also move disabled targets to other places.
    TargetMeasT targets[FreeStationDataT::TARGETS];
    std::int16_t currentTarget = 0;
    std::uint16_t targetCount = 0;
    std::uint8_t newTarget = 0;
};

FstMeasureSnapshotT fstMeasureSnapshot(const FreeStationDataT& data)
{
    FstMeasureSnapshotT saved;
    for (int i = 0; i < FreeStationDataT::TARGETS; ++i)
        saved.targets[i] = data.targets[i];
    saved.currentTarget = data.currentTarget;
    saved.targetCount = data.targetCount;
    saved.newTarget = data.newTarget;
    return saved;
}

// Targets, index and counts go back together: the index is only right for the order of targets it
// was saved with.
void fstMeasureRestore(FreeStationDataT& data, const FstMeasureSnapshotT& saved)
{
    for (int i = 0; i < FreeStationDataT::TARGETS; ++i)
        data.targets[i] = saved.targets[i];
    data.currentTarget = saved.currentTarget;
    data.targetCount = saved.targetCount;
    data.newTarget = saved.newTarget;
}
} // namespace

FstMeasureDlgC::FstMeasureDlgC(FreeStationDataT& data, MeasCtrlC& ctrl)
    : MeasDlgC(DIALOG_ID, ctrl), m_data(data), m_projectionPpm(INVALID_DOUBLE), m_heightPpm(INVALID_DOUBLE),
      m_refraction(INVALID_DOUBLE), m_guard(false), m_prototype(static_cast<std::uint16_t>(DIALOG_ID), -1)
{
    m_softkeys = new SoftkeysAdgC(SOFTKEY_BAR);
    // Relies on the softkey ids being consecutive from SOFTKEY_ALL to SOFTKEY_VIEW; an id put in
    // between gets a softkey too.
    for (std::int16_t id = SOFTKEY_ALL; id <= SOFTKEY_VIEW; ++id)
        m_softkeys->addSoftkey(id, &m_prototype);
    m_pointField = new PointNoAdgC(POINT_FIELD, &m_data.enteredId, nullptr);
    m_counterField = new StringAdgC(COUNTER_FIELD, &m_counter, &m_prototype);
}

FstMeasureDlgC::~FstMeasureDlgC()
{
    // Hidden while its fields still exist; they are deleted only afterwards.
    hide();
    delete m_counterField;
    delete m_pointField;
    delete m_softkeys;
}

void FstMeasureDlgC::activate()
{
    // The guard is set while the base class activates, so a nested activate or deactivate during
    // that time does nothing.
    if (m_guard)
        return;
    m_guard = true;
    MeasDlgC::activate();
    // When one target is measured again, going on and computing are both blocked until
    // endRemeasure releases them.
    if (m_data.remeasure != 0)
    {
        m_softkeys->setSoftkeyState(SOFTKEY_NEXT, 2);
        m_softkeys->setSoftkeyState(SOFTKEY_COMPUTE, 2);
    }
    else
    {
        updateComputeSoftkey();
    }
    m_guard = false;
}

void FstMeasureDlgC::deactivate()
{
    if (!m_guard)
        MeasDlgC::deactivate();
}

void FstMeasureDlgC::updateComputeSoftkey()
{
    // The computation needs at least three observations: with 3 the softkey gets state 0, with 2
    // it gets state 2.
    m_softkeys->setSoftkeyState(SOFTKEY_COMPUTE, m_data.targetSet.countObservations() > 2 ? 0 : 2);
}

void FstMeasureDlgC::prepareMeasurement()
{
    devMeasAngle();
    showCurrentTarget();
    updateTargetCounter();
    readCorrections();
}

void FstMeasureDlgC::showCurrentTarget()
{
    // Copies the id into the entered text, which the point field, the message boxes and the
    // measurement record all use.
    m_data.enteredId.assignNarrow(m_data.targetSet.getTarget(m_data.currentTarget).point.getPointId());
}

void FstMeasureDlgC::updateTargetCounter()
{
    const TargetMeasT& target = m_data.targetSet.getTarget(m_data.currentTarget);
    char faces[5] = {' ', ' ', ' ', ' ', '\0'};
    if (target.faceOne.isMeasured())
        faces[0] = 'I';
    if (target.faceTwo.isMeasured())
        faces[2] = faces[3] = 'I';
    // A new target is not yet part of targetCount, so it is added for display. With two counted
    // targets and a new one not yet measured, the number shown is 3.
    const int count = static_cast<int>(m_data.targetCount) + (m_data.newTarget != 0 ? 1 : 0);
    m_counter.format("%d/%4s", count, faces);
}

// All three values are kept even if one is missing; the answer only tells whether the set is
// complete.
bool FstMeasureDlgC::readCorrections()
{
    m_projectionPpm = fstMeasureValue(524);
    m_heightPpm = fstMeasureValue(523);
    m_refraction = fstMeasureValue(538);
    return isValidDouble(m_projectionPpm) && isValidDouble(m_heightPpm) && isValidDouble(m_refraction);
}

bool FstMeasureDlgC::isCurrentFaceMeasured() const
{
    // Measuring again is meant to replace readings, so no face counts as measured and no question
    // about overwriting follows.
    if (m_data.remeasure != 0)
        return false;
    const TargetMeasT& target = m_data.targetSet.getTarget(m_data.currentTarget);
    // The instrument's present face decides which reading is looked at; the fallback 0 selects
    // face I.
    return devGetStatusOr(FSTMEASURE_FACE, 0) != 0 ? target.faceTwo.isMeasured() : target.faceOne.isMeasured();
}

void FstMeasureDlgC::storeObservation()
{
    // Read again for every observation, so the reading is stored with the corrections in force now
    // and not those from when the dialog was prepared.
    readCorrections();
    const MeasMdlC& m = getModel();
    MeasValuesT face;
    face.hz = m.m_hzLive;
    face.v = m.m_vLive;
    face.slopeDistance = m.m_slopeDistanceMeasured;
    face.targetHeight = m.m_reflectorHeight;
    face.firstScale = m_projectionPpm;
    face.secondScale = m_heightPpm;
    face.refraction = m_refraction;
    face.setMeasured(true);
    TargetMeasT& target = m_data.targetSet.getTarget(m_data.currentTarget);
    // A reading of exactly pi is taken in face II.
    (face.v < FSTMEASURE_PI ? target.faceOne : target.faceTwo) = face;
    // Must come last: the move can shift targets between places, after which the reference above
    // may name a different target.
    moveDisabledTargetsToEnd(m_data);
}

bool FstMeasureDlgC::acceptObservation()
{
    // Taken before anything is stored, since storeObservation already overwrites a face.
    const FstMeasureSnapshotT before = fstMeasureSnapshot(m_data);

    storeObservation();
    // The first accepted face turns a new target into a counted one; the second face finds the
    // flag cleared and leaves the count alone.
    if (m_data.newTarget != 0)
    {
        ++m_data.targetCount;
        m_data.newTarget = 0;
    }
    const bool accepted = checkRepeatedTarget();
    if (!accepted)
    {
        // The refused reading must not feed the next computation: the
        // target keeps its earlier faces and the counts stay.
        fstMeasureRestore(m_data, before);
        // The model's distances and height differences are dropped as well, or the record softkey
        // could pick up the refused distance again. The angles stay.
        MeasMdlC& m = getModel();
        for (double* value : {&m.m_slopeDistanceLive, &m.m_slopeDistanceMeasured, &m.m_slopeDistanceKept,
                              &m.m_horizontalDistanceMeasured, &m.m_horizontalDistanceKept,
                              &m.m_heightDifferenceLive, &m.m_heightDifferenceMeasured, &m.m_heightDifferenceKept})
            *value = INVALID_DOUBLE;
    }
    updateTargetCounter();
    // Set after a refusal too, and taking the observation back does not clear it.
    m_data.resultsChanged = 1;
    return accepted;
}

bool FstMeasureDlgC::checkRepeatedTarget()
{
    // Fills the check values compared below, so it has to run first. If it fails, there is nothing
    // to compare and the target is reported as unusable.
    if (!processCurrentTarget(m_data))
    {
        FstInvTargetMsgBoxC box;
        box.run();
        return false;
    }
    const MeasValuesT& d = m_data.check.values;
    const FixStringT empty;
    // Direction, vertical angle, distance and target height are tested in this order, and the
    // first one beyond its limit is the only one reported.
    if (fstMeasureBeyond(d.hz, LIMIT_ANGLE))
    {
        FstHzMismatchMsgBoxC box(m_data.enteredId, fstMeasureLimitText(LIMIT_ANGLE), empty);
        box.run();
        return false;
    }
    if (fstMeasureBeyond(d.v, LIMIT_ANGLE))
    {
        FstVMismatchMsgBoxC box(m_data.enteredId, fstMeasureLimitText(LIMIT_ANGLE), empty);
        box.run();
        return false;
    }
    if (fstMeasureBeyond(d.slopeDistance, LIMIT_DISTANCE))
    {
        FstSDMismatchMsgBoxC box(m_data.enteredId, fstMeasureLimitText(LIMIT_DISTANCE), empty);
        box.run();
        return false;
    }
    if (fstMeasureBeyond(d.targetHeight, LIMIT_TARGET_HEIGHT))
    {
        FstHrMismatchMsgBoxC box(m_data.enteredId, fstMeasureLimitText(LIMIT_TARGET_HEIGHT), empty);
        box.run();
        return false;
    }
    return true;
}

// Sends the measurement to the serial line or stores it in the job, depending on a device status.
// A failed job write shows a box and returns at once; a failed transmission reaches the alarm beep
// at the end.
bool FstMeasureDlgC::writeMeasurementRecord()
{
    bool written = false;
    {
        // Lives to the end of the inner block, so the beep and the refresh come after it is
        // released.
        BusyStateGuardC busy;
        updateComputeSoftkey();
        if (devGetStatusOr(FSTMEASURE_TO_SERIAL, 0) != 0)
        {
            written = sendMeasRecordRs232(&m_data.enteredId);
        }
        else
        {
            char job[64] = {};
            if (!m_data.jobName.toNarrow(job, sizeof job))
                job[0] = '\0';
            // The target's record goes with its first measurement: both or
            // neither.
            FSWriteTransactionC whole(job, {FS_CONTENT_MEASUREMENT});
            // Starts as true so that a target whose record is already in the job goes straight on
            // to its measurement.
            bool targetStored = true;
            if (m_data.targetRecordPending != 0)
                targetStored = storeFreeStationTarget(m_data, m_data.currentTarget, FSTMEASURE_APP_ID, 0);
            if (targetStored)
            {
                FSMeasurementC record;
                // The controller fills the record first; the setters after it then have the last
                // word on id, application, time, flag and job.
                getCtrl().fillMeasurement(&record);
                char id[64] = {};
                if (!m_data.enteredId.toNarrow(id, sizeof id))
                    id[0] = '\0';
                // Cut to 16 characters, the same length the target's own record keeps, so that the
                // two ids agree.
                id[16] = '\0';
                record.setPointId(id);
                record.setAppId(FSTMEASURE_APP_ID);
                record.setAppSubId(0);
                TimeStampT now;
                makeCurrentTimeStamp(now);
                record.setTimeStamp(now);
                record.setFlag(false);
                record.setJobName(job);
                // The commit is tried only after the record was stored, and both must succeed.
                written = record.store() && whole.commit();
                // Cleared only after the commit: when the write fails, the target's record is
                // still due and goes with the next attempt.
                if (written)
                    m_data.targetRecordPending = 0;
            }
            if (!written)
            {
                // Nothing of it in the job: said so (the caller takes the
                // observation back).
                IntMemoryFullDlgC box;
                box.run();
                return false;
            }
        }
    }
    if (written)
    {
        devBeepLong();
        getCtrl().refresh(false);
    }
    else
    {
        devBeepAlarm();
    }
    return written;
}

// Ends the measure-again mode. Going on is released in any case, computing only with at least
// three observations; otherwise that softkey keeps the blocked state from activate.
void FstMeasureDlgC::endRemeasure()
{
    if (m_data.remeasure == 0)
        return;
    m_data.remeasure = 0;
    m_softkeys->setSoftkeyState(SOFTKEY_NEXT, 0);
    if (m_data.targetSet.countObservations() > 2)
        m_softkeys->setSoftkeyState(SOFTKEY_COMPUTE, 0);
}

bool FstMeasureDlgC::measureOnly(CommandC*& command)
{
    // Measures without storing anything; the observation enters the data only when it is recorded.
    getCtrl().measureAll();
    delete command;
    command = new NopCmdC();
    return true;
}

bool FstMeasureDlgC::measureAndRecord(CommandC*& command)
{
    // The softkey handler passes null here, and putting a command in place first means every early
    // return leaves one behind.
    if (command == nullptr)
        command = new NopCmdC();
    // Overwriting, point id and compensator are settled before measuring, so a refusal costs no
    // measurement and changes no target.
    if (isCurrentFaceMeasured())
    {
        ConfirmSetDlgC box;
        if (box.run() != 1)
            return false;
    }
    if (!checkPointIdUsable(m_data.enteredId, false))
    {
        FstInvTargetMsgBoxC box;
        box.run();
        return false;
    }
    if (checkCompensatorInRange(true) != 1)
        return false;
    // The model is looked at only if measuring succeeded. A valid distance is required here, so a
    // reading with angles alone is reported as failed.
    if (!MeasDlgC::measureAndRecord(command) || getModel().m_distanceValid == 0 ||
        !isValidDouble(getModel().m_slopeDistanceMeasured))
    {
        ErrMeasFailedDlgC box;
        box.run();
        return false;
    }
    return acceptAndRecord();
}

bool FstMeasureDlgC::acceptAndRecord()
{
    // The observation counts for the computation only once its record is
    // written: a failed write takes it back (the reading stays to record
    // again).
    const FstMeasureSnapshotT before = fstMeasureSnapshot(m_data);
    if (!acceptObservation())
        return false;
    if (!writeMeasurementRecord())
    {
        // The snapshot inside acceptObservation is gone by now, hence one of our own. Restoring it
        // also lowers the count again and marks the target as new if it was.
        fstMeasureRestore(m_data, before);
        updateTargetCounter();
        return false;
    }
    // Reached only after a successful write, so a failed one leaves the measure-again mode on for
    // another try.
    endRemeasure();
    return true;
}

// Records the values the model holds, without starting a distance measurement. Asking about an
// already measured face is left to the caller.
void FstMeasureDlgC::recordOnly()
{
    if (!checkPointIdUsable(m_data.enteredId, false))
    {
        FstInvTargetMsgBoxC box;
        box.run();
        return;
    }
    // Has to come before acceptAndRecord, which takes the live angles from the model.
    takeAngleEvent();
    acceptAndRecord();
}

void FstMeasureDlgC::handleEvent(EventC* event, CommandC*& command)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    if (key == nullptr)
    {
        MeasDlgC::handleEvent(event, command);
        return;
    }
    // Coding gets the key first. If it produces a command, onKey is skipped and the key goes on to
    // the measuring part with that command.
    LiteCodingDlgC::onEvent(event, command);
    if (command == nullptr)
    {
        onKey(*key, command);
        if (command != nullptr)
        {
            // A command without a target is given this dialog; one that already has a target keeps
            // it.
            if (command->getTarget() == nullptr)
                command->setTarget(this);
            return;
        }
    }
    handleMeasuring(event, command);
}

void FstMeasureDlgC::onKey(const KeyEvtC& key, CommandC*& command)
{
    if (key.getKeyCode() != KEY_ESC)
        return;
    if (m_data.remeasure != 0)
    {
        // The answers work the other way round from the exit question below: here 1 stays in the
        // dialog and anything else leaves with 16, there 1 leaves.
        FstRemeasPtMsgBoxC box(m_data.enteredId);
        if (box.run() == 1)
            command = new NopCmdC();
        else
            leaveWith(16, command);
        return;
    }
    FstExitMsgBoxC box;
    if (box.run() == 1)
        leaveWith(4, command);
    else
        command = new NopCmdC();
}

void FstMeasureDlgC::leaveWith(std::int32_t value, CommandC*& command)
{
    delete command;
    // Sends a copy of the prototype, so the member stays unchanged for the softkeys and for later
    // commands.
    auto* out = new UserDlgCmdC(m_prototype);
    out->setDialogValue(value);
    out->setTarget(this);
    command = out;
}

void FstMeasureDlgC::filterCommand(CommandC*& command)
{
    if (command == nullptr || command->getKind() == CMD_KIND_APPL)
        return;
    if (command->getKind() == CMD_KIND_USER_DLG)
    {
        // Dialog commands from other senders pass unchanged. Those made by leaveWith name this
        // dialog as target, so they get out this way.
        if (command->getTarget() == m_softkeys)
            onSoftkey(command);
        return;
    }
    MeasDlgC::filterCommand(command);
}

void FstMeasureDlgC::onSoftkey(CommandC*& command)
{
    // Cases that return have put their own command in place; those that break get one that does
    // nothing, so the softkey's command goes no further.
    switch (m_softkeys->getPressedSoftkey())
    {
    case SOFTKEY_ALL:
        delete command;
        command = nullptr;
        // The answer is not needed: a failure has been handled inside, and the command is set in
        // either case.
        measureAndRecord(command);
        return;
    case SOFTKEY_COMPUTE:
        // Tested again at the key press; with only two observations the alarm sounds and the
        // dialog stays open.
        if (m_data.targetSet.countObservations() > 2)
        {
            leaveWith(10, command);
            return;
        }
        devBeepAlarm();
        break;
    case SOFTKEY_NEXT:
        // Refused once the count reaches the capacity, before the dialog is left for another
        // target.
        if (m_data.targetCount >= m_data.targetSet.getCapacity())
        {
            FstMaxPntsMsgBoxC box;
            box.run();
            break;
        }
        leaveWith(4, command);
        return;
    case SOFTKEY_DIST:
        measureOnly(command);
        return;
    case SOFTKEY_REC:
        // recordOnly does not ask about overwriting, so the question belongs here; a refusal
        // leaves the stored face as it is.
        if (isCurrentFaceMeasured())
        {
            ConfirmSetDlgC box;
            if (box.run() != 1)
                break;
        }
        recordOnly();
        break;
    case SOFTKEY_EDM:
    {
        SettingsServicesIC* settings = SettingsServicesIC::instance();
        delete command;
        // Without the settings service a null pointer goes to startOrNotAvailable, which has to
        // supply the command in that case too.
        command = startOrNotAvailable(settings != nullptr ? settings->createEdmSetupAppl(FSTMEASURE_EDM_CODE, 0)
                                                          : nullptr,
                                      SOFTKEY_EDM);
        return;
    }
    case SOFTKEY_VIEW:
    {
        delete command;
        auto* open = new DlgCmdC();
        // The view works on the same data record as this dialog, so it shows the current entries
        // and not a copy.
        open->setOperation(new FstCoordViewDlgC(m_data), DLG_OP_OPEN);
        command = open;
        return;
    }
    default:
        break;
    }
    delete command;
    command = new NopCmdC();
}

bool FstMeasureDlgC::isUsable() const
{
    return MeasDlgC::isUsable() && m_pointField->isUsable() && m_counterField->isUsable();
}
