/*
 * Leads the operator through one target of a traverse station: it fills the fields from the
 * traverse's points, lets keys measure or record, and answers the application with a number. Both
 * recording keys take the same path: slot and set read again, telescope face checked, typed values
 * copied to the target point, then one transaction around the station record, the new measurement
 * and the delete of the held one. Slot 0 of set 1 leaves the base class's path, because it must
 * first turn the circle to the backsight. The recorded flag carries the outcome from step to step,
 * and the dialog answers only when it is still set after the commit.
 */
#include "app/programs/traverse/traverse/TraMeasureDlgC.h"

#include <cmath>
#include <string>

#include "app/adgets/AngleAdgC.h"
#include "app/adgets/CoordinateAdgC.h"
#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/PointNoAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/EventC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/SettingsServicesIC.h"
#include "app/framework/UserDlgCmdC.h"
#include "app/menus/EdmTargetToggle.h"
#include "app/menus/FncDlgC.h"
#include "app/menus/InitDlgC.h"
#include "app/menus/MenuSupport.h"
#include "app/menus/QuickFunctions.h"
#include "app/programs/traverse/traverse/TraDataT.h"
#include "app/programs/traverse/traverse/TraverseApplC.h"
#include "app/programs/traverse/traverse/TraverseMsgBoxTable.h"
#include "app/services/DateTimeTexts.h"
#include "app/services/ErrChangeFaceMsgC.h"
#include "app/services/GmpGeometry.h"
#include "app/services/IntMemoryFullDlgC.h"
#include "app/services/JobRecordQueries.h"
#include "app/services/JobRecording.h"
#include "app/services/MeasuredValues.h"
#include "app/services/MeasurementWrappers.h"
#include "app/services/TableMsgBoxC.h"
#include "app/storage/FSMeasurementC.h"
#include "app/storage/FSStorageC.h"

namespace
{
constexpr double TRAMEASURE_TWO_PI = 6.28318530717958;
constexpr std::uint8_t TRAMEASURE_FNC_SUB_ID = 48;
constexpr std::uint8_t TRAMEASURE_ORIENTATION_SUB_ID = 6;
constexpr std::uint8_t TRAMEASURE_STATION_SUB_ID = 5;
constexpr unsigned short TRAMEASURE_TARGET_ID = 72;
constexpr unsigned short TRAMEASURE_AZIMUTH = 426;
constexpr unsigned short TRAMEASURE_FACE = 122;
constexpr unsigned short TRAMEASURE_CIRCLE_FACE = 121;
constexpr unsigned short TRAMEASURE_POINT_ID_LOCKED = 185;
constexpr unsigned short TRAMEASURE_JOB = 913;
constexpr unsigned short TRAMEASURE_PURPOSE = 1011;
constexpr unsigned short TRAMEASURE_SET = 1012;
constexpr std::int16_t TRAMEASURE_NO_DISTANCE_BOX = 17160;

// INVALID_DOUBLE marks a missing value and serves as the upper bound, so a real value must lie
// below it. A NaN fails the comparison too and counts as missing.
bool traMeasureHas(double value)
{
    return value < INVALID_DOUBLE;
}

// Folds a failed read into INVALID_DOUBLE, so callers need only traMeasureHas and not the return
// code as well.
double traMeasureRead(unsigned short id, VALUE_RELATION relation)
{
    double display = INVALID_DOUBLE;
    double value = INVALID_DOUBLE;
    return devGetSysValue(id, relation, display, value) == 0 ? value : INVALID_DOUBLE;
}

// Serves two cases in recordFirstBacksight: a required distance that was not measured, and a
// horizontal angle that could not be read after the circle was set.
void traMeasureNoDistance()
{
    devBeepAlarm();
    TableMsgBoxC box(traverseMsgBoxTable().get(TRAMEASURE_NO_DISTANCE_BOX));
    box.run();
}

void traMeasureMemoryFull()
{
    IntMemoryFullDlgC box;
    box.run();
}

// The held measurement's delete refused, or it could not be read: the
// key's transaction rolled back, and the operator is told once it has.
void traMeasureDropRefused(bool dropped)
{
    if (!dropped)
        traMeasureMemoryFull();
}

void traMeasureTemp(unsigned short id, double value)
{
    devSetTempPoolData(id, nullptr, value, SPL_UNIT_NUMBER, 3, false);
}
} // namespace

// The fields hold the addresses of this dialog's members, so a changed member is what they show.
// Control ids are the dialog id plus an offset: the height field of the backsight dialog is 17550
// + 32 = 17582. Only the point and height fields get a command; the others are for display.
TraMeasureDlgC::TraMeasureDlgC(std::int16_t dialogId)
    : CommonBaseMeasDlgC(dialogId), m_slot(TRA_SLOT_NONE), m_setNumber(1),
      m_command(CMD_KIND_USER, static_cast<std::uint16_t>(dialogId))
{
    const auto id = [dialogId](int offset) { return static_cast<std::int16_t>(dialogId + offset); };
    m_setField = new StringAdgC(id(SET_FIELD), &m_setText, nullptr);
    m_stationField = new PointNoAdgC(id(STATION_FIELD), &m_stationText, nullptr);
    m_pointField = new PointNoAdgC(id(POINT_FIELD), &m_pointId, &m_command);
    m_heightField = new DistanceAdgC(id(HEIGHT_FIELD), &m_reflectorHeight, &m_command, 0, INVALID_DOUBLE);
    m_hzField = new AngleAdgC(id(33), &m_hz, nullptr, 21);
    m_vField = new AngleAdgC(id(34), &m_v, nullptr, 22);
    m_horizontalField = new DistanceAdgC(id(35), &m_horizontalDistance, nullptr, 0, INVALID_DOUBLE);
    m_slopeField = new DistanceAdgC(id(36), &m_slopeDistance, nullptr, 0, INVALID_DOUBLE);
    m_heightDiffField = new DistanceAdgC(id(37), &m_heightDifference, nullptr, 0, INVALID_DOUBLE);
    m_eastingField = new CoordinateAdgC(id(38), &m_easting, nullptr, 0, INVALID_DOUBLE);
    m_northingField = new CoordinateAdgC(id(39), &m_northing, nullptr, 0, INVALID_DOUBLE);
    m_targetHeightField = new DistanceAdgC(id(40), &m_height, nullptr, 0, INVALID_DOUBLE);
    // The softkeys share one command with the two input fields, so onCommand has to tell them
    // apart by the command's target and the pressed key.
    for (int key : {KEY_MEASURE_RECORD, KEY_MEASURE, KEY_RECORD, KEY_EDM, KEY_END, KEY_QUICK_CODE})
        getSoftkeys().addSoftkey(id(key), &m_command);
}

TraMeasureDlgC::~TraMeasureDlgC()
{
    // The dialog is hidden while its fields still exist; they are deleted only afterwards, the
    // last created first.
    hide();
    delete m_targetHeightField;
    delete m_northingField;
    delete m_eastingField;
    delete m_heightDiffField;
    delete m_slopeField;
    delete m_horizontalField;
    delete m_vField;
    delete m_hzField;
    delete m_heightField;
    delete m_pointField;
    delete m_stationField;
    delete m_setField;
}

// Slots 0 and 1 are the backsight in face one and two, slots 2 and 3 the foresight in face one and
// two. If the application, its observations or the current set is absent, the slot becomes
// TRA_SLOT_NONE; without observations the set number is 1.
void TraMeasureDlgC::readSlot()
{
    TraverseApplC* application = getApplication();
    const TraStationObservationsC* observations = application != nullptr ? application->getObservations() : nullptr;
    const TraObservationSetC* set = observations != nullptr ? observations->getCurrentSetObject() : nullptr;
    m_slot = set != nullptr ? set->getCurrentSlot() : TRA_SLOT_NONE;
    m_setNumber = observations != nullptr ? observations->getCurrentSetNumber() : 1;
}

void TraMeasureDlgC::activate()
{
    CommonBaseMeasDlgC::activate();
    // The fields are filled and the focus placed only once. A later activation, for instance after
    // another dialog was on top, keeps what the operator has typed.
    if (isFirstActivation())
    {
        clearFirstActivation();
        refreshDisplay();
        // The backsight's height asked under a locked point: the operator
        // types it at once, not after moving off the point.
        focusOpenField(*m_pointField, *m_heightField);
    }
    // Status 185 is held only while this dialog is active: deactivate sets it back to 0 under the
    // same condition, so the two must stay paired.
    if (isLocked(*m_pointField))
        devSetStatus(TRAMEASURE_POINT_ID_LOCKED, 1);
}

void TraMeasureDlgC::deactivate()
{
    if (isLocked(*m_pointField))
        devSetStatus(TRAMEASURE_POINT_ID_LOCKED, 0);
    // Keeps the quick-code state in the traverse data, where refreshDisplay of the next target's
    // dialog picks it up. It must be read before close().
    if (TraverseApplC* application = getApplication())
        application->getData().setSavedMeasureSetting(isQuickCodeActive() ? 1 : 0);
    close();
}

void TraMeasureDlgC::refreshDisplay()
{
    readSlot();
    setQuickCodeActive(true, false);
    // The text joins set number and face: set 2 in slot 3 shows "2/II", set 1 in slot 0 shows
    // "1/I".
    m_setText.assignNarrow(std::to_string(m_setNumber).append(m_slot == 1 || m_slot == 3 ? "/II" : "/I").c_str());
    TraPointC station;
    station.readInstrumentStation();
    m_stationText = station.getName();
    TraverseApplC* application = getApplication();
    TraStationObservationsC* observations = application != nullptr ? application->getObservations() : nullptr;
    if (application != nullptr && isBacksightSlot())
    {
        const TraPointC& backsight = application->getData().getPoint(TraDataT::POINT_BACKSIGHT);
        m_reflectorHeight = backsight.getMarkHeight();
        m_pointId = backsight.getName();
        lock(*m_pointField);
        // The one target that asks for the backsight's reflector height:
        // the first of a later station.
        const bool asks = countTraStations() > 0 && m_slot == 0 && m_setNumber == 1;
        // In the other backsight slots and sets, and at the first station, name and height are
        // both fixed, so the focus moves to the code line, the input left to the operator.
        if (!asks)
        {
            lock(*m_heightField);
            focusById(static_cast<std::int16_t>(getId() + LiteCodingDlgC::CODE_LINE));
        }
    }
    else if (application != nullptr)
    {
        const TraPointC& foresight = application->getData().getPoint(TraDataT::POINT_FORESIGHT);
        // A foresight without a height or name of its own leaves the field's present value
        // standing as the proposal, instead of overwriting it with a missing value.
        if (traMeasureHas(foresight.getMarkHeight()))
            m_reflectorHeight = foresight.getMarkHeight();
        if (!foresight.getName().isEmpty())
            m_pointId = foresight.getName();
        // Once the first foresight is recorded, the remaining faces and sets must aim at the same
        // point with the same height, so both fields are locked.
        if (observations != nullptr && observations->hasFirstForesight())
        {
            lock(*m_pointField);
            lock(*m_heightField);
            focusById(static_cast<std::int16_t>(getId() + LiteCodingDlgC::CODE_LINE));
        }
    }
    // Comes after both branches so that the height written is the one the field now shows,
    // whichever point it came from.
    traWriteReflectorHeight(m_reflectorHeight);
    // Ending here is offered only in the 17600 dialog, before this station's first foresight is
    // recorded and with at least one traverse station already counted.
    const bool endShown = getId() == FORESIGHT && observations != nullptr &&
                          observations->isFirstForesightMissing() && countTraStations() > 0;
    getSoftkeys().setSoftkeyState(static_cast<std::int16_t>(getId() + KEY_END), endShown ? 0 : 2);
    if (application != nullptr)
        setQuickCodeActive(application->getData().getSavedMeasureSetting() != 0, true);
}

// A face that cannot be read does not block the operator: the check passes.
bool TraMeasureDlgC::checkTelescopeFace() const
{
    short face = 0;
    if (devGetStatus(TRAMEASURE_FACE, face) != 0)
        return true;
    const bool faceTwoDue = m_slot == 1 || m_slot == 3;
    // Face 0 is face one. With face 0 in slot 0 the sides are true and false, so the check passes;
    // with face 0 in slot 1 both are true, and the box asks for the other face.
    if ((face == 0) != faceTwoDue)
        return true;
    ErrChangeFaceMsgC box(face != 0);
    box.run();
    return false;
}

// The pool is emptied first, so no entry of an earlier record is carried along. Purpose is 1 for
// slots 0 and 1, 2 for slots 2 and 3, and 0 when no slot is current.
void TraMeasureDlgC::writeTemporaryEntries() const
{
    devCleanTempPool();
    const double purpose = isBacksightSlot() ? 1.0 : (m_slot == 2 || m_slot == 3 ? 2.0 : 0.0);
    traMeasureTemp(TRAMEASURE_PURPOSE, purpose);
    traMeasureTemp(TRAMEASURE_SET, m_setNumber);
}

// Copies the typed values into the traverse's own point before anything is recorded, since
// recordFirstBacksight takes the target height from there. Locked fields are skipped because their
// values came from that point, and a backsight's name is never changed here.
void TraMeasureDlgC::prepareTarget()
{
    readSlot();
    TraverseApplC* application = getApplication();
    if (application != nullptr)
    {
        TraDataT& data = application->getData();
        TraPointC& target = data.getPoint(isBacksightSlot() ? TraDataT::POINT_BACKSIGHT : TraDataT::POINT_FORESIGHT);
        if (!isLocked(*m_heightField))
            target.setMarkHeight(m_reflectorHeight);
        if (!isLocked(*m_pointField) && !isBacksightSlot())
            target.setName(m_pointId);
    }
    writeTemporaryEntries();
}

// True also means that nothing was due: either a later set, or a job that already has this station
// as its current one. Only a failed write gives false and stops the record.
bool TraMeasureDlgC::recordStationIfDue()
{
    if (m_setNumber != 1)
        return true;
    char job[DEV_SYS_TEXT_SIZE] = {};
    char station[DEV_SYS_TEXT_SIZE] = {};
    devGetSysAscii(TRAMEASURE_JOB, job);
    devGetSysAscii(912, station);
    if (!InitDlgC::isStationCurrent(job, station))
        return recordStationForProgram(PROGRAM_CODE, TRAMEASURE_STATION_SUB_ID, false, nullptr);
    return true;
}

// Takes over the command: the old object is deleted and the caller's pointer now holds the answer,
// so no caller may use the earlier command after this.
void TraMeasureDlgC::leave(std::int32_t value, CommandC*& command)
{
    delete command;
    auto* answer = new UserDlgCmdC(0, value);
    answer->setTarget(this);
    command = answer;
}

void TraMeasureDlgC::measureAndRecord(CommandC*& command)
{
    // The key's command is replaced before the first check, so that returning early on a wrong
    // face leaves a harmless command behind and no answer.
    traReplaceByNop(command);
    readSlot();
    if (!checkTelescopeFace())
        return;
    prepareTarget();
    bool dropped = true;
    {
        // The station of the first set and the measurement (the first
        // backsight with its orientation) reach the job together or not
        // at all.
        FSWriteTransactionC whole = beginJobAction();
        if (!recordStationIfDue())
        {
            // The flag must be cleared by hand here, because neither recording path runs and the
            // steps below go by isRecorded() alone.
            setRecorded(false);
        }
        else if (m_slot != 0 || m_setNumber != 1)
        {
            CommonBaseMeasDlgC::measureAndRecord(command);
        }
        else
        {
            // Only a result of 1 counts as measured. The values are read and shown in either case,
            // but without a measurement recordFirstBacksight is not called, so the circle stays
            // untouched.
            const bool measured = runDistanceMeasurement(PROGRAM_CODE) == 1;
            readMeasuredValues();
            onDistanceMeasured();
            setRecorded(measured && recordFirstBacksight());
        }
        if (isRecorded())
            dropped = dropHeldMeasurement();
        // A refused delete skips the commit, and a refused commit clears the flag as well. In both
        // cases the transaction leaves its scope uncommitted, which takes back the new record
        // along with the rest.
        if (isRecorded() && (!dropped || !commitJobAction(whole)))
            setRecorded(false);
    }
    traMeasureDropRefused(dropped);
    afterRecording();
    // The set number is the record's alone.
    traMeasureTemp(TRAMEASURE_SET, 0.0);
    if (isRecorded())
        leave(0, command);
}

bool TraMeasureDlgC::dropHeldMeasurement()
{
    // The target measured again: the measurement its slot still holds goes
    // in the key's transaction, never after the new one is committed.
    TraverseApplC* application = getApplication();
    TraStationObservationsC* observations = application != nullptr ? application->getObservations() : nullptr;
    TraObservationSetC* set = observations != nullptr ? observations->getCurrentSetObject() : nullptr;
    // No current set means there is nothing to delete, which counts as success and lets the commit
    // go on.
    return set == nullptr || set->dropCurrent();
}

// Must run after the transaction's scope has closed, since only then is the recorded flag final.
// The first backsight did not go through the base class's recording, so it gets its own ending
// instead of endRecording.
void TraMeasureDlgC::afterRecording()
{
    const bool firstBacksight = m_slot == 0 && m_setNumber == 1;
    if (!firstBacksight)
    {
        endRecording(isRecorded());
        return;
    }
    if (!isRecorded())
        return;
    // The circle now holds the orientation: the distance measured under
    // the old circle goes with the commit (a refused record keeps it for
    // the retry).
    devMeasDist(static_cast<TMC_MEASURE_PRG>(3), true);
    devBeepLong();
}

// Same sequence as measureAndRecord without starting a distance measurement: it records what was
// measured before. For the first backsight, recordFirstBacksight decides whether a missing
// distance is acceptable. The answer is 1 instead of 0.
void TraMeasureDlgC::recordOnly(CommandC*& command)
{
    traReplaceByNop(command);
    readSlot();
    if (!checkTelescopeFace())
        return;
    prepareTarget();
    bool dropped = true;
    {
        // The station of the first set and the measurement: together or
        // not at all.
        FSWriteTransactionC whole = beginJobAction();
        if (!recordStationIfDue())
            setRecorded(false);
        else if (m_slot != 0 || m_setNumber != 1)
            CommonBaseMeasDlgC::recordOnly(command);
        else
            setRecorded(recordFirstBacksight());
        if (isRecorded())
            dropped = dropHeldMeasurement();
        if (isRecorded() && (!dropped || !commitJobAction(whole)))
            setRecorded(false);
    }
    traMeasureDropRefused(dropped);
    afterRecording();
    traMeasureTemp(TRAMEASURE_SET, 0.0);
    if (isRecorded())
        leave(1, command);
}

// The face is checked before measuring too, so a distance is not taken in a face that the record
// keys would then refuse.
void TraMeasureDlgC::measureDistance(CommandC*& command)
{
    readSlot();
    if (!checkTelescopeFace())
    {
        traReplaceByNop(command);
        return;
    }
    CommonBaseMeasDlgC::measureDistance(command);
}

bool TraMeasureDlgC::orientToBacksight()
{
    TraverseApplC* application = getApplication();
    if (application == nullptr)
        return false;
    const TraPointC& backsight = application->getData().getPoint(TraDataT::POINT_BACKSIGHT);
    TraPointC station;
    station.readInstrumentStation();
    const double dE = backsight.getX() - station.getX();
    const double dN = backsight.getY() - station.getY();
    // Easting goes first into atan2, so the angle counts clockwise from north. Adding a full
    // circle before fmod keeps it from 0 up to 2 pi: dE = -100, dN = 0 gives -1.571, then 4.712;
    // dE = 100, dN = 0 gives 1.571 again.
    const double azimuth = std::fmod(std::atan2(dE, dN) + TRAMEASURE_TWO_PI, TRAMEASURE_TWO_PI);
    // The field shows the angle stream; before the first event it has no
    // value yet, and the correction is taken from the circle as it reads.
    if (!traMeasureHas(m_hz))
        readMeasuredValues();
    // Has to be taken before the circle is set below, while m_hz still belongs to the old circle.
    // An azimuth of 0.5 with a reading of 6.0 gives -5.5, which is normalized to about 0.783.
    double correction = traMeasureHas(m_hz) ? azimuth - m_hz : INVALID_DOUBLE;
    normalizeAngle2Pi(correction);
    // The orientation holds only with its records: what it sets is put back
    // when they do not (a refused write, a refused commit, a rollback of
    // the action around it). The circle reads as it did, then the pools.
    double display = INVALID_DOUBLE;
    double reading = INVALID_DOUBLE;
    const bool circleRead =
        devGetSysValue(21, VALUE_CURRENT, display, reading) == 0 && traMeasureHas(reading);
    char oldId[DEV_SYS_TEXT_SIZE] = {};
    if (devGetSysAscii(TRAMEASURE_TARGET_ID, oldId) != 0)
        oldId[0] = '\0';
    const double oldAzimuth = devGetSysValueOr(TRAMEASURE_AZIMUTH, INVALID_DOUBLE);
    short oldCircleFace = 0;
    // The two read flags keep the put-back from writing a circle reading or circle face that was
    // never obtained.
    const bool circleFaceRead = devGetStatus(TRAMEASURE_CIRCLE_FACE, oldCircleFace) == 0;
    double oldEasting = INVALID_DOUBLE;
    double oldNorthing = INVALID_DOUBLE;
    double oldHeight = INVALID_DOUBLE;
    readTempCoordinates(oldEasting, oldNorthing, oldHeight);
    // Held by value: it runs when the transaction rolls back.
    m_putBackOrientation = [circleRead, reading, oldIdText = std::string(oldId), oldAzimuth, circleFaceRead,
                            oldCircleFace, oldEasting, oldNorthing, oldHeight] {
        if (circleRead)
            devSetSysValue(21, reading, false);
        devSetSysAscii(TRAMEASURE_TARGET_ID, oldIdText.c_str());
        devSetSysValue(TRAMEASURE_AZIMUTH, oldAzimuth, false);
        if (circleFaceRead)
            devSetStatus(TRAMEASURE_CIRCLE_FACE, oldCircleFace);
        storeTempCoordinates(oldEasting, oldNorthing, oldHeight);
    };
    // Registered before the first value is changed, so a failure at any later step finds the
    // put-back in place.
    FSWriteTransactionC::onRollback(m_putBackOrientation);
    devSetSysValue(21, azimuth, false);
    char id[DEV_SYS_TEXT_SIZE] = {};
    m_pointId.toNarrow(id, sizeof id);
    devSetSysAscii(TRAMEASURE_TARGET_ID, id);
    storeTempCoordinates(backsight.getX(), backsight.getY(), backsight.getHeight());
    devSetSysValue(TRAMEASURE_AZIMUTH, azimuth, false);
    // The circle and the pools must be complete before recordOrientation, whose records read them.
    // The circle face takes the telescope's present face, or 0 when that cannot be read.
    devSetStatus(TRAMEASURE_CIRCLE_FACE, devGetStatusOr(TRAMEASURE_FACE, 0));
    return recordOrientation(PROGRAM_CODE, TRAMEASURE_ORIENTATION_SUB_ID, false, azimuth, correction,
                             backsight.getSourceItemType(), nullptr, FSRecordRefT::empty(),
                             getLastStationRef(nullptr), false);
}

bool TraMeasureDlgC::recordFirstBacksight()
{
    const bool withDistance = traIsDistanceMeasured();
    // Refused before the transaction opens and before the circle is touched, so a plain return is
    // enough and nothing needs putting back.
    if (!withDistance && isDistanceRequired())
    {
        traMeasureNoDistance();
        return false;
    }
    FSMeasurementC measurement;
    if (withDistance)
    {
        const double v = traMeasureRead(22, VALUE_LAST_MEASUREMENT);
        const double slope = traMeasureRead(31, VALUE_LAST_MEASUREMENT);
        // Angle and slope distance are taken only as a pair. If either is missing, the record is
        // stored without a distance, with the horizontal angle alone.
        if (traMeasureHas(v) && traMeasureHas(slope))
        {
            measurement.setV(v);
            measurement.setSlopeDistance(slope);
            measurement.setHasDistance(true);
        }
    }
    // Whatever fails from here leaves nothing of the first backsight in the
    // job: an orientation without its measurement would orient the station
    // on a target the traverse never measured (rolled back as the function
    // ends; inside the key's transaction that one is not committed).
    FSWriteTransactionC whole = beginJobAction();
    // orientToBacksight can fail before it sets a new put-back. Without this reset, giveUp would
    // then replay the one of an earlier attempt and set the circle to an outdated reading.
    m_putBackOrientation = nullptr;
    // Whatever orientToBacksight set goes back at once (also where no
    // transaction is open to roll back); the key's rollback puts it back
    // again, to the same values.
    const auto giveUp = [this]() {
        if (m_putBackOrientation)
            m_putBackOrientation();
        return false;
    };
    if (!orientToBacksight())
        return giveUp();
    // The angle is measured again because the circle has just been turned: the stored direction
    // must refer to the new orientation, not to the one m_hz was shown under.
    devMeasAngle();
    double display = INVALID_DOUBLE;
    double hz = INVALID_DOUBLE;
    if (getSysValueRetry(21, VALUE_CURRENT, display, hz) != 0 || !traMeasureHas(hz))
    {
        traMeasureNoDistance();
        return giveUp();
    }
    TraverseApplC* application = getApplication();
    const TraPointC backsight =
        application != nullptr ? application->getData().getPoint(TraDataT::POINT_BACKSIGHT) : TraPointC();
    char job[DEV_SYS_TEXT_SIZE] = {};
    devGetSysAscii(TRAMEASURE_JOB, job);
    char id[DEV_SYS_TEXT_SIZE] = {};
    m_pointId.toNarrow(id, sizeof id);
    TimeStampT now;
    makeCurrentTimeStamp(now);
    measurement.setTimeStamp(now);
    measurement.setAppId(PROGRAM_CODE);
    measurement.setAppSubId(TRAMEASURE_ORIENTATION_SUB_ID);
    measurement.setJobName(job);
    measurement.setPointId(id);
    measurement.setHz(hz);
    measurement.setTargetHeight(backsight.getMarkHeight());
    measurement.setKindBits(0);
    measurement.setCompensatorOn(devGetStatusOr(173, 0) != 0);
    measurement.setStatus178Flag(devGetStatusOr(178, 0) != 0);
    measurement.setStatus179Flag(devGetStatusOr(179, 0) != 0);
    measurement.setStatus176Flag(devGetStatusOr(176, 0) != 0);
    measurement.setHzRight(devGetStatusOr(171, 0) == 0);
    // The same purpose that writeTemporaryEntries gives the backsight slots.
    measurement.setPurpose(1);
    short face = 0;
    // Stored faces count from 1: face 0 becomes 1, face 1 becomes 2, and 0 is left for a face that
    // could not be read.
    measurement.setFace(devGetStatus(TRAMEASURE_FACE, face) == 0 ? static_cast<std::uint16_t>(face + 1) : 0);
    measurement.setReflectorConstant(traMeasureRead(58, VALUE_CURRENT));
    measurement.setEdmType(devGetStatusOr(161, 0));
    measurement.setReflectorKind(devGetStatusOr(130, 0));
    measurement.setSampleCount(1);
    FSRecordRefT codeRef;
    // The setting decides which record comes first in the job. With the measurement first, the
    // code's reference is not yet known, so the measurement is stored, then updated with the link;
    // with the code first, the link is set before the single store. Without a valid code reference
    // no link is made.
    if (!isCodeRecordedFirst())
    {
        if (!measurement.store())
        {
            traMeasureMemoryFull();
            return giveUp();
        }
        if (!recordCodeBlock(PROGRAM_CODE, TRAMEASURE_ORIENTATION_SUB_ID, id, getManager(), true, &codeRef))
            return giveUp();
        if (codeRef.isValid())
        {
            measurement.setLinkedRef(codeRef);
            if (!measurement.update())
            {
                traMeasureMemoryFull();
                return giveUp();
            }
        }
    }
    else
    {
        if (!recordCodeBlock(PROGRAM_CODE, TRAMEASURE_ORIENTATION_SUB_ID, id, getManager(), true, &codeRef))
            return giveUp();
        if (codeRef.isValid())
            measurement.setLinkedRef(codeRef);
        if (!measurement.store())
        {
            traMeasureMemoryFull();
            return giveUp();
        }
    }
    if (!whole.commit())
    {
        traMeasureMemoryFull();
        return giveUp();
    }
    // The distance cleared and the beep follow the key's commit
    // (afterRecording).
    return true;
}

void TraMeasureDlgC::openEdmSettings(CommandC*& command)
{
    SettingsServicesIC* settings = SettingsServicesIC::instance();
    // The key's command is no longer needed, as the pointer is given a new one just below. Without
    // a settings service, a null application is passed on instead.
    delete command;
    // The traverse keeps the reflector heights of its targets: a change of
    // target kind in the settings must not rewrite them.
    command = startOrNotAvailable(
        settings != nullptr ? settings->createEdmSetupApplWithoutHeightSync(PROGRAM_CODE, 0) : nullptr,
        static_cast<TEXT_ID>(getId() + KEY_EDM));
}

void TraMeasureDlgC::onUserKey(std::int32_t key, CommandC*& command)
{
    // A user key with a function assigned is left to the base class; one with function 0 switches
    // the EDM target mode here.
    if (getUserKeyFunction(key) != 0)
    {
        CommonBaseMeasDlgC::onUserKey(key, command);
        return;
    }
    toggleEdmTargetMode(PROGRAM_CODE, true, true);
    traReplaceByNop(command);
}

void TraMeasureDlgC::endTraverseHere(CommandC*& command)
{
    // The variant is stored before the answer is made, so that the application finds it when it
    // handles the 2.
    if (TraverseApplC* application = getApplication())
        application->getData().setMeasureVariant(1);
    leave(2, command);
}

// Sorts events into three ways: measurement events to the base's measuring handler, keys from
// KEY_USER1 to KEY_SYSTEM to the measuring keys, and everything else to the coding dialog.
void TraMeasureDlgC::onEvent(EventC* event, CommandC*& command)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    if (key == nullptr)
    {
        if (event != nullptr && event->getType() == UI_EVENT_MEASUREMENT)
        {
            onMeasurementEvent(event, command);
            return;
        }
        CodingDlgC::onEvent(event, command);
        return;
    }
    const std::int32_t code = key->getKeyCode();
    if (code < KEY_USER1 || code > KEY_SYSTEM)
    {
        // ESC goes through the coding to the application's step back.
        CodingDlgC::onEvent(event, command);
        return;
    }
    onMeasuringKey(code, command, PROGRAM_CODE, TRAMEASURE_FNC_SUB_ID);
    // A command that comes back without a target is addressed to this dialog; a target already set
    // is kept.
    if (command != nullptr && command->getTarget() == nullptr)
        command->setTarget(this);
}

// Commands that are null or not of the user kind belong to the coding dialog. The rest are told
// apart by their target, because the input fields and softkeys share one command object.
void TraMeasureDlgC::onCommand(CommandC*& command)
{
    if (command == nullptr || command->getKind() != CMD_KIND_USER)
    {
        CodingDlgC::onCommand(command);
        return;
    }
    const EventHandlerC* from = command->getTarget();
    if (from == m_pointField)
    {
        // The edited id is taken up as soon as the field reports it, not only when a record key is
        // pressed.
        traUsePointId(m_pointId, true, true);
        traReplaceByNop(command);
        return;
    }
    if (from == m_heightField)
    {
        traWriteReflectorHeight(m_reflectorHeight);
        traReplaceByNop(command);
        return;
    }
    if (from == &getSoftkeys())
    {
        // Subtracting the dialog id gives the same offsets for the three dialogs: 17643 in dialog
        // 17600 is 43, the record key.
        const std::int32_t pressed = getSoftkeys().getPressedSoftkey() - getId();
        switch (pressed)
        {
        case KEY_MEASURE_RECORD:
            measureAndRecord(command);
            return;
        case KEY_MEASURE:
            measureDistance(command);
            return;
        case KEY_RECORD:
            recordOnly(command);
            return;
        case KEY_EDM:
            openEdmSettings(command);
            return;
        case KEY_END:
            endTraverseHere(command);
            return;
        case KEY_QUICK_CODE:
            toggleQuickCode(command);
            return;
        default:
            break;
        }
    }
    // Reached by softkeys not listed above and by user commands from other targets; the handled
    // cases return earlier because they have already replaced or passed on the command.
    checkFixedAttributes(command);
}
