/*
 * Keeps its own copies of the angles, distances and instrument states, shows them in fields bound
 * to those members, and fills measurement records from them. A measurement event goes to the next
 * handler first, then refreshes the values, and the resulting command passes through
 * filterCommand. Edits of the horizontal angle or reflector height come back as user commands and
 * are written to the instrument. m_distanceValid links the methods: measuring sets it,
 * readDistances can only clear it, and it decides whether distances are refreshed and which values
 * a record gets.
 */
#include "app/programs/station/MeasureDlgC.h"

#include "app/adgets/AngleAdgC.h"
#include "app/adgets/DistanceAdgC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/EventC.h"
#include "app/framework/NopCmdC.h"
#include "app/services/MeasuredValues.h"
#include "app/services/MeasurementWrappers.h"
#include "app/storage/FSMeasurementC.h"
#include "platform/CoreTypes.h"

namespace
{
double measureDlgRead(unsigned short id, VALUE_RELATION relation, bool& ok)
{
    double display = INVALID_DOUBLE;
    double value = INVALID_DOUBLE;
    ok = devGetSysValue(id, relation, display, value) == 0;
    // The caller's ok tells a failed read apart, and each call overwrites it.
    return ok ? value : INVALID_DOUBLE;
}
}  // namespace

MeasureDlgC::MeasureDlgC(std::int16_t dialogId)
    : LiteCodingDlgC(dialogId, CODE_BASE, false), m_reflectorHeight(0.0), m_hz(0.0), m_v(0.0),
      m_measuredV(INVALID_DOUBLE), m_slopeDistance(INVALID_DOUBLE), m_measuredSlopeDistance(INVALID_DOUBLE),
      m_measuredHorizontalDistance(INVALID_DOUBLE), m_measuredHeightDifference(INVALID_DOUBLE), m_anglesValid(false),
      m_distanceValid(false), m_hzRight(true), m_status179Flag(false), m_compensatorOn(false), m_status176Flag(false),
      m_reflectorConstant(0.0), m_edmMode(0), m_prismType(0),
      m_userCommand(CMD_KIND_USER, static_cast<std::uint16_t>(dialogId)), m_dialogId(dialogId)
{
    // Only this field and the horizontal angle field carry the user command, as they are the two
    // whose edits onUserCommand writes to the instrument.
    m_reflectorHeightField = new DistanceAdgC(REFLECTOR_HEIGHT_FIELD, &m_reflectorHeight, &m_userCommand, 0, 0.0);
    m_hzField = new AngleAdgC(HZ_FIELD, &m_hz, &m_userCommand, 21);
    m_vField = new AngleAdgC(V_FIELD, &m_v, nullptr, 22);
    m_measuredVField = new AngleAdgC(MEASURED_V_FIELD, &m_measuredV, nullptr, 0);
    m_slopeField = new DistanceAdgC(SLOPE_DISTANCE_FIELD, &m_measuredSlopeDistance, nullptr, 0, INVALID_DOUBLE);
    m_horizontalField =
        new DistanceAdgC(HORIZONTAL_DISTANCE_FIELD, &m_measuredHorizontalDistance, nullptr, 0, INVALID_DOUBLE);
    m_heightDifferenceField =
        new DistanceAdgC(HEIGHT_DIFFERENCE_FIELD, &m_measuredHeightDifference, nullptr, 0, INVALID_DOUBLE);
}

MeasureDlgC::~MeasureDlgC()
{
    // The widgets point at the adgets: they go first.
    hide();
    delete m_heightDifferenceField;
    delete m_horizontalField;
    delete m_slopeField;
    delete m_measuredVField;
    delete m_vField;
    delete m_hzField;
    delete m_reflectorHeightField;
}

void MeasureDlgC::handleEvent(EventC* event, CommandC*& command)
{
    if (event == nullptr || event->getType() != UI_EVENT_MEASUREMENT)
    {
        LiteCodingDlgC::onEvent(event, command);
        return;
    }
    // The next handler may already place a command; onMeasurementEvent then keeps it and adds none
    // of its own.
    if (EventHandlerC* next = getNextHandler())
        next->handleEvent(event, command);
    onMeasurementEvent(event, command);
    if (command != nullptr && command->getTarget() == nullptr)
        command->setTarget(this);
    filterCommand(command);
}

void MeasureDlgC::filterCommand(CommandC*& command)
{
    if (command != nullptr && command->getKind() == CMD_KIND_USER)
        onUserCommand(command);
    else
        LiteCodingDlgC::onCommand(command);
}

bool MeasureDlgC::isUsable() const
{
    return LiteCodingDlgC::isValid() && getKind() == KIND;
}

void MeasureDlgC::activate()
{
    devMeasAngle();
    refreshValues(false);
    LiteCodingDlgC::refresh();
}

void MeasureDlgC::deactivate()
{
    LiteCodingDlgC::close();
}

void MeasureDlgC::refreshValues(bool withDistances)
{
    readAngles();
    // Without a valid distance an event refreshes only angles and conditions, unless the caller
    // asks for the distances.
    if (m_distanceValid || withDistances)
        readDistances();
    readConditions();
}

bool MeasureDlgC::readAngles()
{
    double display = 0.0;
    // Starting from the present height keeps it if the read fails without touching the variable.
    double height = m_reflectorHeight;
    devGetSysValue(87, VALUE_CURRENT, display, height);
    m_reflectorHeight = height;
    m_hz = getCurrentValueRetried(21);
    m_v = getCurrentValueRetried(22);
    m_anglesValid = m_hz != INVALID_DOUBLE && m_v != INVALID_DOUBLE;
    return m_anglesValid;
}

void MeasureDlgC::invalidateDistances()
{
    m_measuredV = INVALID_DOUBLE;
    m_slopeDistance = INVALID_DOUBLE;
    m_measuredSlopeDistance = INVALID_DOUBLE;
    m_measuredHorizontalDistance = INVALID_DOUBLE;
    m_measuredHeightDifference = INVALID_DOUBLE;
}

bool MeasureDlgC::readDistances()
{
    bool ok = false;
    m_measuredSlopeDistance = measureDlgRead(31, VALUE_LAST_MEASUREMENT, ok);
    // This read comes second because its ok is the one tested below: without a current slope
    // distance all five distance values are dropped. A failure of one of the later reads leaves
    // only that value at INVALID_DOUBLE.
    m_slopeDistance = measureDlgRead(31, VALUE_CURRENT, ok);
    if (!ok)
    {
        m_distanceValid = false;
        invalidateDistances();
        return false;
    }
    m_measuredHorizontalDistance = measureDlgRead(32, VALUE_LAST_MEASUREMENT, ok);
    m_measuredHeightDifference = measureDlgRead(33, VALUE_LAST_MEASUREMENT, ok);
    m_measuredV = measureDlgRead(22, VALUE_LAST_MEASUREMENT, ok);
    // Returns the flag as the caller left it, so successful reads alone do not make a distance
    // valid.
    return m_distanceValid;
}

bool MeasureDlgC::readConditions()
{
    // The fallback of -1 keeps an unread status from counting as 0, which would mean clockwise;
    // for the flags below, an unread status counts as off.
    m_hzRight = devGetStatusOr(171, -1) == 0;
    m_compensatorOn = devGetStatusOr(173, 0) != 0;
    m_status179Flag = devGetStatusOr(179, 0) != 0;
    m_status176Flag = devGetStatusOr(176, 0) != 0;
    bool ok = false;
    m_reflectorConstant = measureDlgRead(58, VALUE_CURRENT, ok);
    m_edmMode = devGetStatusOr(161, 0);
    m_prismType = devGetStatusOr(130, 0);
    return true;
}

void MeasureDlgC::restartMeasurement()
{
    devMeasDist(TMC_MEASURE_PRG(3), true);
    readAngles();
    readDistances();
    readConditions();
    // The values just read stay on display, but with the flag cleared they are not recorded as a
    // valid distance, and later events do not read them again.
    m_distanceValid = false;
}

bool MeasureDlgC::measureDistance(FSMeasurementC* record)
{
    // Old values go first, so that nothing from an earlier target remains if the measurement or
    // the reads fail.
    invalidateDistances();
    m_distanceValid = runDistanceMeasurement(0) != 0;
    // The result is true only if the measurement succeeded and the current slope distance could be
    // read afterwards.
    m_distanceValid = readDistances();
    if (record != nullptr)
    {
        record->setKindBits(0);
        record->setHasDistance(m_distanceValid);
        record->setSlopeDistance(m_measuredSlopeDistance);
    }
    return m_distanceValid;
}

bool MeasureDlgC::refreshDistance(FSMeasurementC* record)
{
    // Can confirm or clear an existing distance but not establish one: if the flag was false, the
    // result is false and the record stays unchanged.
    m_distanceValid = readDistances();
    if (record != nullptr && m_distanceValid)
    {
        record->setKindBits(0);
        record->setHasDistance(true);
        record->setSlopeDistance(m_measuredSlopeDistance);
    }
    return m_distanceValid;
}

bool MeasureDlgC::fillMeasurement(FSMeasurementC* record)
{
    const short status324 = devGetStatusOr(324, 1);
    readAngles();
    if (record != nullptr)
    {
        record->setKindBits(0);
        record->setTargetHeight(m_reflectorHeight);
        record->setHz(m_hz);
        // V and slope distance are chosen together so that they belong to the same moment. With a
        // valid distance and status 324 at 0 both are the measured ones; with status 324 at 1, or
        // unread, both are the current ones.
        const bool kept = m_distanceValid && status324 == 0;
        record->setV(kept ? m_measuredV : m_v);
        record->setSlopeDistance(kept ? m_measuredSlopeDistance : m_slopeDistance);
        record->setHasDistance(m_distanceValid);
    }
    // Reports the angles only; whether there is a distance is told by the record's flag.
    return m_anglesValid;
}

bool MeasureDlgC::fillConditions(FSMeasurementC* record)
{
    if (record == nullptr)
        return true;
    readConditions();
    record->setHzRight(m_hzRight);
    record->setStatus179Flag(m_status179Flag);
    // The record's status-178 flag takes the compensator state as well.
    record->setStatus178Flag(m_compensatorOn);
    record->setCompensatorOn(m_compensatorOn);
    record->setStatus176Flag(m_status176Flag);
    record->setReflectorConstant(m_reflectorConstant);
    record->setEdmType(m_edmMode);
    record->setReflectorKind(m_prismType);
    return true;
}

bool MeasureDlgC::measureAll(FSMeasurementC* record)
{
    bool ok = measureDistance(record);
    // A failed distance leaves the angles out of the record, while the conditions are still
    // written below.
    if (ok)
        ok = fillMeasurement(record);
    if (record != nullptr)
        fillConditions(record);
    return ok;
}

void MeasureDlgC::onMeasurementEvent(EventC*, CommandC*& command)
{
    refreshValues(false);
    // A command must exist on return, because it marks the event as handled for the caller.
    if (command == nullptr)
        command = new NopCmdC();
}

void MeasureDlgC::commitHz()
{
    // The distance measurement is cleared before the new orientation is written, since it was
    // taken under the old one.
    clearDistanceMeasurement();
    if (devSetSysValue(21, m_hz, false) != 0)
    {
        devBeepAlarm();
        // Leaves before the two writes below, so status 121 and value 426 change only together
        // with an accepted angle.
        return;
    }
    devSetStatus(121, devGetStatusOr(122, 0));
    devSetSysValue(426, m_hz, false);
}

void MeasureDlgC::onUserCommand(CommandC*& command)
{
    const EventHandlerC* from = command->getTarget();
    // The dialog id is cast as in the constructor, so both sides compare as the same unsigned
    // value. A command with another value or from another field goes to the base dialog.
    if (command->getValue() != static_cast<std::uint16_t>(m_dialogId) ||
        (from != m_hzField && from != m_reflectorHeightField))
    {
        LiteCodingDlgC::onCommand(command);
        return;
    }
    if (from == m_hzField)
        commitHz();
    else
        devSetSysValue(87, m_reflectorHeight, false);
    // The edit is used up here, and the NopCmdC keeps the caller's reference pointing at a live
    // command.
    delete command;
    command = new NopCmdC();
}
