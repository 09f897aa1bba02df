/*
 * Guides the telescope to a height to be staked out and records the result. m_state orders the
 * work: 0 means no target yet, 1 means computeTargetZenith has derived the target's zenith angle
 * from a distance, and 2 means computeDifferences has compared the aim with it. recordStakeout
 * accepts state 2 only, and writes the measurement and the height difference in one transaction.
 * Measurement events merely refresh the angles and the slope distance, so the target stays fixed
 * while the telescope turns.
 */
#include "app/programs/height/RehStakeoutDlgC.h"

#include <cmath>

#include "app/adgets/AngleAdgC.h"
#include "app/adgets/AngleDifferenceAdgC.h"
#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/NopCmdC.h"
#include "app/services/MeasuringDlgSupport.h"
#include "app/programs/height/RehApplC.h"
#include "app/programs/height/RehRefPtDlg1C.h"
#include "app/programs/height/RehReflectorHoldC.h"
#include "app/programs/height/RemoteHeightCalcC.h"
#include "app/services/ErrNoMeasTargetMsgC.h"
#include "app/services/ErrNoREHMsgC.h"
#include "app/services/JobRecording.h"
#include "app/services/MeasurementWrappers.h"
#include "app/services/PointIds.h"
#include "app/services/ProgramRecordWriters.h"
#include "app/storage/FSRecordRefT.h"
#include "platform/CoreTypes.h"

namespace
{
constexpr std::uint8_t REHSTAKE_CODE = RehApplC::PROGRAM_CODE;
constexpr double REHSTAKE_PI = 3.14159265358979323846;

// A signed angle difference in (-pi, pi].
double rehStakeSigned(double a)
{
    // fmod keeps the sign of a and gives a value between -2 pi and 2 pi, so a single turn added or
    // removed is enough. For a = 6.2 the result is 6.2 - 6.283 = -0.083. The <= turns exactly -pi
    // into pi, so a half turn has one value only.
    double r = std::fmod(a, 2.0 * REHSTAKE_PI);
    if (r > REHSTAKE_PI)
        r -= 2.0 * REHSTAKE_PI;
    else if (r <= -REHSTAKE_PI)
        r += 2.0 * REHSTAKE_PI;
    return r;
}
} // namespace

RehStakeoutDlgC::RehStakeoutDlgC(RehApplC& application)
    : UserDialogAdgC(DIALOG_ID), m_app(application), m_command(CMD_KIND_USER, static_cast<std::uint16_t>(DIALOG_ID)),
      m_state(0), m_targetZenith(INVALID_DOUBLE), m_heightDifference(INVALID_DOUBLE), m_slope(INVALID_DOUBLE),
      m_zenithDifference(INVALID_DOUBLE), m_hz(INVALID_DOUBLE), m_v(INVALID_DOUBLE)
{
    // Only the softkeys are given m_command; the value fields pass nullptr.
    m_heightDifferenceField = new DistanceAdgC(5311, &m_heightDifference, nullptr, 0, INVALID_DOUBLE);
    m_slopeField = new DistanceAdgC(5313, &m_slope, nullptr, 0, INVALID_DOUBLE);
    m_zenithDifferenceField = new AngleDifferenceAdgC(5312, &m_zenithDifference, nullptr, 0);
    m_hzField = new AngleAdgC(5314, &m_hz, nullptr, 0);
    m_vField = new AngleAdgC(5315, &m_v, nullptr, 0);
    m_softkeys = new SoftkeysAdgC(SOFTKEY_BAR);
    for (const std::int16_t key : {KEY_RECORD, KEY_MEASURE, KEY_RECORD_RESET, KEY_DIFFERENCES})
        m_softkeys->addSoftkey(key, &m_command);
}

RehStakeoutDlgC::~RehStakeoutDlgC()
{
    // Hiding comes first, then the fields go in the reverse order of their creation.
    hide();
    delete m_softkeys;
    delete m_vField;
    delete m_hzField;
    delete m_zenithDifferenceField;
    delete m_slopeField;
    delete m_heightDifferenceField;
}

bool RehStakeoutDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && getKind() == KIND && m_softkeys->isUsable();
}

void RehStakeoutDlgC::activate()
{
    m_heightDifference = m_zenithDifference = m_slope = INVALID_DOUBLE;
    refreshAngles();
    // The angles at hand are shown first, and new ones are requested for the events that follow.
    devMeasAngle();
    UserDialogAdgC::activate();
}

void RehStakeoutDlgC::refreshAngles()
{
    m_hz = RehReflectorHoldC::read(21, VALUE_CURRENT);
    m_v = RehReflectorHoldC::read(22, VALUE_CURRENT);
}

void RehStakeoutDlgC::computeTargetZenith()
{
    if (!RehReflectorHoldC::distanceValid())
    {
        m_slope = INVALID_DOUBLE;
        return;
    }
    // Zenith angle, slope distance and height all come from the last measurement, so that they
    // describe one and the same aim. The reflector height is the current one.
    const double v = RehReflectorHoldC::read(22, VALUE_LAST_MEASUREMENT);
    m_slope = RehReflectorHoldC::read(31, VALUE_LAST_MEASUREMENT);
    // The reflector's height above the target point, signed: the same
    // triangle serves a target below and above the reflector.
    const double u = RemoteHeightCalcC::stakeoutDistance(
        RehReflectorHoldC::read(83, VALUE_LAST_MEASUREMENT),
        RehReflectorHoldC::read(RehReflectorHoldC::REFLECTOR_HEIGHT, VALUE_CURRENT), m_app.getStakeoutHeight());
    m_targetZenith = RemoteHeightCalcC::targetZenith(v, m_slope, u);
    // A new target also takes state 2 back to 1, so differences belonging to the former target
    // can't be recorded.
    m_state = 1;
}

void RehStakeoutDlgC::computeDifferences()
{
    const double v = RehReflectorHoldC::read(22, VALUE_LAST_MEASUREMENT);
    const double h = RehReflectorHoldC::read(83, VALUE_CURRENT);
    if (m_state == 0 || !isValidDouble(m_targetZenith) || !isValidDouble(v))
    {
        // Without a target zenith there is nothing to turn to.
        m_zenithDifference = m_heightDifference = INVALID_DOUBLE;
        return;
    }
    // Taken as a signed angle so that the shorter way is shown: an aim at 1.50 with a target at
    // 1.45 gives 0.05.
    m_zenithDifference = rehStakeSigned(v - m_targetZenith);
    m_heightDifference = RemoteHeightCalcC::difference(h, m_app.getStakeoutHeight());
    // The only place that reaches state 2, which makes recording possible.
    m_state = 2;
}

bool RehStakeoutDlgC::recordStakeout()
{
    // The two early states have their own boxes: the first tells of a missing target measurement,
    // the second of missing differences.
    if (m_state == 0)
    {
        ErrNoMeasTargetMsgC box;
        box.run();
        return false;
    }
    if (m_state == 1)
    {
        ErrNoREHMsgC box;
        box.run();
        return false;
    }
    if (checkCompensatorInRange(true) == 0)
        return false;
    FixStringT id = m_app.getStakeoutId();
    // The measurement gets its own copy of the id, while the height result is stored under the
    // unchanged one.
    FixStringT recorded = id;
    // The measurement and its height result reach the job together or not
    // at all.
    // A failed write (its box shown) keeps the dialog with its measurement
    // and differences for another try.
    FSWriteTransactionC whole = beginJobAction();
    FSRecordRefT stored;
    // Rolled back before anything else: a measurement left in the open
    // transaction would make its id look taken.
    if (!recordMeasurement(REHSTAKE_CODE, 0, false, recorded, nullptr, true, true) ||
        !storeStakeoutHeightResult(stored, id, m_heightDifference).isValid() || !commitJobAction(whole))
    {
        whole.rollback();
        return false;
    }
    // Done after the commit only, so a failed attempt leaves the application's stake-out id as it
    // was.
    checkDoublePointId(id, 0, true, false);
    m_app.setStakeoutId(id);
    // With a valid distance this sets the state back to 1, so the differences must be computed
    // again before another recording.
    computeTargetZenith();
    return true;
}

void RehStakeoutDlgC::handleEvent(EventC* event, CommandC*& command)
{
    const MeasuringEventT what = measuringEventOf(*this, event, command);
    // The slope distance follows the current reading only while a distance is valid; otherwise the
    // last shown value remains. Neither the target zenith nor the state changes here.
    if (what == MEASURING_MEASUREMENT && command == nullptr)
    {
        refreshAngles();
        if (RehReflectorHoldC::distanceValid())
            m_slope = RehReflectorHoldC::read(31, VALUE_CURRENT);
    }
    else if (what == MEASURING_TRIGGER_2)
    {
        // The second trigger does the same as KEY_MEASURE: it measures, then derives the target.
        runDistanceMeasurement(0);
        computeTargetZenith();
        command = new NopCmdC();
    }
    measuringFinish(*this, what, command);
}

void RehStakeoutDlgC::filterCommand(CommandC*& command)
{
    if (command == nullptr || command->getKind() != CMD_KIND_USER || command->getValue() != DIALOG_ID)
    {
        UserDialogAdgC::filterCommand(command);
        return;
    }
    // The target must be read before the command is deleted.
    EventHandlerC* from = command->getTarget();
    delete command;
    command = nullptr;
    if (from == m_softkeys)
    {
        const std::int16_t pressed = m_softkeys->getPressedSoftkey();
        switch (pressed)
        {
        case KEY_RECORD:
        case KEY_RECORD_RESET:
            // Both record keys go on to the reference dialog after a success; on failure this
            // dialog stays with its values.
            if (recordStakeout())
            {
                if (pressed == KEY_RECORD_RESET)
                    m_state = 0;
                // Set before the new dialog is created, so the application already holds the
                // stake-out page by then.
                m_app.setStakeoutPage();
                command = m_app.makeReplaceCommand(new RehRefPtDlg1C(m_app));
            }
            break;
        case KEY_MEASURE:
            runDistanceMeasurement(0);
            computeTargetZenith();
            break;
        case KEY_DIFFERENCES:
            computeDifferences();
            break;
        default:
            break;
        }
    }
    // Measuring, computing differences and failed recordings open no dialog, and end with an empty
    // command in place of null.
    if (command == nullptr)
        command = new NopCmdC();
}
