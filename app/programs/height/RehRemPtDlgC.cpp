/*
 * Computes the height of the aimed point over the base from the last distance and the current
 * angles, and records such points on request. activate holds the reflector height at 0 and loads
 * the base data from the application; from then on each measurement event runs
 * computeRemoteHeight. The record softkey runs recordRemotePoint, which writes the measurement
 * and, through storeRemoteHeightResult, its result in one transaction. The new base softkey makes
 * the current remote id the reference id and returns to the reference dialog that fits the mode.
 */
#include "app/programs/height/RehRemPtDlgC.h"

#include "app/adgets/AngleAdgC.h"
#include "app/adgets/CoordinateAdgC.h"
#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/PointNoAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/services/MeasuringDlgSupport.h"
#include "app/programs/height/RehApplC.h"
#include "app/programs/height/RehRecordDlgC.h"
#include "app/programs/height/RehRefPtDlg1C.h"
#include "app/programs/height/RehRefPtDlg2C.h"
#include "app/programs/height/RemoteHeightCalcC.h"
#include "app/services/DateTimeTexts.h"
#include "app/services/IntMemoryFullDlgC.h"
#include "app/services/JobRecording.h"
#include "app/services/MeasuredValues.h"
#include "app/services/MeasurementWrappers.h"
#include "app/services/PointIds.h"
#include "app/services/Status324GuardT.h"
#include "app/services/SureToTerminateDlgC.h"
#include "app/storage/FSRemoteHeightResultC.h"
#include "platform/CoreTypes.h"

namespace
{
constexpr std::uint8_t REHREM_CODE = RehApplC::PROGRAM_CODE;
constexpr TMC_MEASURE_PRG REHREM_DISTANCE_END = TMC_MEASURE_PRG(0);
constexpr unsigned short REHREM_SERIAL_RECORDS = 76;
constexpr unsigned short REHREM_JOB_NAME = 913;
} // namespace

// Any mode other than 1 becomes 0, so a 2 or a -1 also selects the calculation for a reference on
// a reflector.
RehRemPtDlgC::RehRemPtDlgC(RehApplC& application, int mode)
    : UserDialogAdgC(DIALOG_ID), m_app(application), m_mode(mode == 1 ? 1 : 0),
      m_command(CMD_KIND_USER, static_cast<std::uint16_t>(DIALOG_ID)), m_baseOffset(INVALID_DOUBLE),
      m_baseHeightDifference(INVALID_DOUBLE), m_remoteHeight(INVALID_DOUBLE), m_horizontal(INVALID_DOUBLE),
      m_slope(INVALID_DOUBLE), m_hz(INVALID_DOUBLE), m_v(INVALID_DOUBLE), m_easting(INVALID_DOUBLE),
      m_northing(INVALID_DOUBLE), m_height(INVALID_DOUBLE), m_eastingDifference(INVALID_DOUBLE),
      m_northingDifference(INVALID_DOUBLE)
{
    // The reference id gets no command here, while the remote id below gets m_command, so that
    // filterCommand can check an entered id.
    m_referenceField = new PointNoAdgC(5271, &m_referenceId, nullptr);
    m_remoteField = new PointNoAdgC(5272, &m_remoteId, &m_command);
    m_remoteHeightField = new DistanceAdgC(5274, &m_remoteHeight, nullptr, 0, INVALID_DOUBLE);
    m_horizontalField = new DistanceAdgC(5273, &m_horizontal, nullptr, 0, INVALID_DOUBLE);
    m_slopeField = new DistanceAdgC(5276, &m_slope, nullptr, 0, INVALID_DOUBLE);
    m_hzField = new AngleAdgC(5277, &m_hz, nullptr, 21);
    m_vField = new AngleAdgC(5278, &m_v, nullptr, 22);
    m_eastingField = new CoordinateAdgC(5279, &m_easting, nullptr, 0, INVALID_DOUBLE);
    m_northingField = new CoordinateAdgC(5280, &m_northing, nullptr, 0, INVALID_DOUBLE);
    m_heightField = new DistanceAdgC(5275, &m_height, nullptr, 0, INVALID_DOUBLE);
    m_eastingDifferenceField = new DistanceAdgC(5281, &m_eastingDifference, nullptr, 0, INVALID_DOUBLE);
    m_northingDifferenceField = new DistanceAdgC(5282, &m_northingDifference, nullptr, 0, INVALID_DOUBLE);
    m_softkeys = new SoftkeysAdgC(SOFTKEY_BAR);
    m_softkeys->addSoftkey(KEY_NEW_BASE, &m_command);
    m_softkeys->addSoftkey(KEY_RECORD, &m_command);
    // Called from the constructor, so it happens once for each dialog object and not again when
    // the dialog is reactivated.
    devMeasDist(REHREM_DISTANCE_END, true);
}

RehRemPtDlgC::~RehRemPtDlgC()
{
    // Hiding comes before the deletes, while the fields are still there.
    hide();
    delete m_softkeys;
    delete m_northingDifferenceField;
    delete m_eastingDifferenceField;
    delete m_heightField;
    delete m_northingField;
    delete m_eastingField;
    delete m_vField;
    delete m_hzField;
    delete m_slopeField;
    delete m_horizontalField;
    delete m_remoteHeightField;
    delete m_remoteField;
    delete m_referenceField;
}

bool RehRemPtDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && getKind() == KIND && m_remoteField->isUsable() && m_softkeys->isUsable();
}

void RehRemPtDlgC::activate()
{
    // This has to be first: the readings below assume a reflector height of 0, and mode 0 also
    // needs the height that the hold saves.
    m_hold.hold();
    m_referenceId = m_app.getReferenceId();
    m_remoteId = m_app.getRemoteId();
    // Only the base value of the chosen mode is loaded; the other one stays INVALID_DOUBLE and is
    // not used.
    if (m_mode == 0)
        m_baseOffset = m_app.getBaseOffset();
    else
        m_baseHeightDifference = m_app.getBaseHeightDifference();
    // The horizontal distance is taken here only. computeRemoteHeight leaves it alone, so it stays
    // the measured one while the telescope turns.
    m_horizontal =
        RehReflectorHoldC::distanceValid() ? RehReflectorHoldC::read(32, VALUE_LAST_MEASUREMENT) : INVALID_DOUBLE;
    computeRemoteHeight();
    UserDialogAdgC::activate();
}

void RehRemPtDlgC::deactivate()
{
    m_hold.release();
    UserDialogAdgC::deactivate();
}

// Reads the angles first, so they are shown even without a distance. All values that depend on a
// distance are then either read and computed together or blanked together, which keeps old results
// from standing beside new angles.
void RehRemPtDlgC::computeRemoteHeight()
{
    m_v = RehReflectorHoldC::read(22, VALUE_CURRENT);
    m_hz = RehReflectorHoldC::read(21, VALUE_CURRENT);
    if (!RehReflectorHoldC::distanceValid())
    {
        m_slope = m_easting = m_northing = m_height = INVALID_DOUBLE;
        m_remoteHeight = m_eastingDifference = m_northingDifference = INVALID_DOUBLE;
        return;
    }
    // The current relation is read here, unlike the last measurement used for the horizontal
    // distance in activate.
    m_slope = RehReflectorHoldC::read(31, VALUE_CURRENT);
    const double heightDifference = RehReflectorHoldC::read(33, VALUE_CURRENT);
    m_easting = RehReflectorHoldC::read(81, VALUE_CURRENT);
    m_northing = RehReflectorHoldC::read(82, VALUE_CURRENT);
    m_height = RehReflectorHoldC::read(83, VALUE_CURRENT);
    // On a reflector the calculation takes the operator's saved reflector height as well, because
    // the device itself is holding 0. The reflectorless calculation needs only the two height
    // differences.
    m_remoteHeight = m_mode == 0 ? RemoteHeightCalcC::remoteHeightOnReflector(heightDifference, m_baseOffset,
                                                                              m_hold.getSaved())
                                 : RemoteHeightCalcC::remoteHeightReflectorless(heightDifference,
                                                                                m_baseHeightDifference);
    m_eastingDifference = RemoteHeightCalcC::difference(m_easting, m_app.getBaseEasting());
    m_northingDifference = RemoteHeightCalcC::difference(m_northing, m_app.getBaseNorthing());
}

// Builds the result from the values last computed and stores it; the caller must have opened the
// transaction. It returns false when records go to the serial interface and when the store fails,
// and the second case shows the memory full box.
bool RehRemPtDlgC::storeRemoteHeightResult()
{
    if (devGetStatusOr(REHREM_SERIAL_RECORDS, 0) != 0)
        return false;
    FSRemoteHeightResultC result;
    TimeStampT now;
    makeCurrentTimeStamp(now);
    result.setTimeStamp(now);
    result.setAppId(REHREM_CODE);
    result.setAppSubId(0);
    result.setFlag(false);
    char job[DEV_SYS_TEXT_SIZE] = {};
    // A failed read leaves an empty job name, and the result is still stored.
    if (devGetSysAscii(REHREM_JOB_NAME, job) != 0)
        job[0] = '\0';
    result.setJobName(job);
    char text[64] = {};
    m_referenceId.toNarrow(text, sizeof text);
    result.setBasePointId(text);
    m_remoteId.toNarrow(text, sizeof text);
    result.setPointId(text);
    result.setRemoteHeight(m_remoteHeight);
    result.setDeltaEasting(m_eastingDifference);
    result.setDeltaNorthing(m_northingDifference);
    result.setBaseEasting(m_app.getBaseEasting());
    result.setBaseNorthing(m_app.getBaseNorthing());
    result.setBaseHeight(m_app.getBaseHeight());
    if (result.store())
    {
        RehRecordDlgC box;
        box.run();
        return true;
    }
    IntMemoryFullDlgC box;
    box.run();
    return false;
}

void RehRemPtDlgC::recordRemotePoint()
{
    // Tested before the guard and the transaction start, so leaving here needs no cleanup.
    if (checkCompensatorInRange(true) == 0)
        return;
    Status324GuardT guard;
    guard.start();
    // recordMeasurement is given this copy, so the displayed id doesn't change through that call.
    FixStringT recorded = m_remoteId;
    // The measurement and its remote height result reach the job together
    // or not at all (records to the serial interface store no result).
    FSWriteTransactionC whole = beginJobAction();
    const FixStringT remote(m_remoteId);
    // The chain stops at the first failure: no result is stored after a failed measurement, and
    // nothing is committed after a failed result. When status 76 is not 0 the result step is
    // skipped and the measurement alone is committed.
    if (!recordMeasurement(REHREM_CODE, 0, false, recorded, nullptr, true, true) ||
        (devGetStatusOr(REHREM_SERIAL_RECORDS, 0) == 0 && !storeRemoteHeightResult()) || !commitJobAction(whole))
    {
        // Rolled back before the id is checked: a measurement left in the
        // open transaction would make its id look taken.
        whole.rollback();
        m_remoteId = remote;
    }
    // Reached after a commit and after a rollback alike; the id it leaves is then shared with the
    // application.
    checkDoublePointId(m_remoteId, 0, true, false);
    m_app.setRemoteId(m_remoteId);
    guard.end();
}

void RehRemPtDlgC::handleEvent(EventC* event, CommandC*& command)
{
    const MeasuringEventT what = measuringEventOf(*this, event, command);
    switch (what)
    {
    case MEASURING_MEASUREMENT:
        // A command already set by measuringEventOf takes precedence, and the values are left as
        // they are.
        if (command == nullptr)
            computeRemoteHeight();
        break;
    case MEASURING_KEY:
        if (KeyEvtC::fromEvent(event)->getKeyCode() == KEY_ESC)
        {
            // The inner block ends the life of the box before the answer is acted on.
            int answer = 0;
            {
                SureToTerminateDlgC box;
                answer = box.run();
            }
            // Any other answer leaves the key to the application.
            if (answer == 0)
                command = new NopCmdC();
        }
        break;
    case MEASURING_TRIGGER_1:
    case MEASURING_TRIGGER_2:
        // No distance here: the values follow the angles.
        command = new NopCmdC();
        break;
    default:
        break;
    }
    measuringFinish(*this, what, command);
}

void RehRemPtDlgC::filterCommand(CommandC*& command)
{
    // Only commands carrying this dialog's id are handled here; the null test protects the two
    // calls after it.
    if (command == nullptr || command->getKind() != CMD_KIND_USER || command->getValue() != DIALOG_ID)
    {
        UserDialogAdgC::filterCommand(command);
        return;
    }
    // Read before the delete, as the command is gone afterwards.
    EventHandlerC* from = command->getTarget();
    delete command;
    command = nullptr;
    if (from == m_remoteField)
    {
        checkDoublePointId(m_remoteId, 0, true, true);
    }
    else if (from == m_softkeys)
    {
        if (m_softkeys->getPressedSoftkey() == KEY_NEW_BASE)
        {
            // The old distance belongs to the old base, so it is dropped before the next reference
            // is measured.
            clearDistanceMeasurement();
            // With remote id 12 on display, 12 becomes the reference id that the next dialog loads
            // from the application.
            m_referenceId = m_remoteId;
            m_app.setReferenceId(m_referenceId);
            m_app.setRemoteId(m_remoteId);
            // The casts give both branches the same type; two unrelated dialog pointers could not
            // stand in one conditional expression.
            command = m_app.makeReplaceCommand(m_mode == 0 ? static_cast<DialogAdgC*>(new RehRefPtDlg1C(m_app))
                                                           : static_cast<DialogAdgC*>(new RehRefPtDlg2C(m_app)));
        }
        else if (m_softkeys->getPressedSoftkey() == KEY_RECORD)
        {
            recordRemotePoint();
        }
    }
    // Checking an id or recording a point opens no other dialog, so these paths end with an empty
    // command.
    if (command == nullptr)
        command = new NopCmdC();
}
