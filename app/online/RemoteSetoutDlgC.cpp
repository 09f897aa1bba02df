/*
 * Shows how far the reflector is from a point whose direction and distance arrive as temporary
 * pool values, and answers the mode's status requests while the dialog is open. Key, measurement
 * and pool events go to the next handler first; one that comes back without a command is worked on
 * here, and the result passes through filterCommand. The handlers write value members whose
 * addresses the constructor gave to the fields. The distance to go is derived from the horizontal
 * distance and the target, so updateDistances has to follow a change of either.
 */
#include "app/online/RemoteSetoutDlgC.h"

#include <cmath>
#include <numbers>

#include "app/adgets/AngleAdgC.h"
#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/PointNoAdgC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/PoolDataEvtC.h"
#include "app/online/RemoteSetout.h"
#include "app/services/MeasuringDlgSupport.h"
#include "app/services/EdmPrismServices.h"
#include "app/services/JobRecording.h"
#include "app/services/MeasuredValues.h"
#include "app/services/MeasurementWrappers.h"
#include "app/services/PointIds.h"
#include "platform/CoreTypes.h"

namespace
{
constexpr std::uint8_t REMOTESETOUT_APPLICATION = 100;
constexpr std::uint8_t REMOTESETOUT_SUB_ID = 111;
constexpr unsigned short REMOTESETOUT_RUNNING_ID = 11;
constexpr unsigned short REMOTESETOUT_REFLECTOR = 87;
constexpr unsigned short REMOTESETOUT_HZ = 21;
constexpr unsigned short REMOTESETOUT_V = 22;
constexpr unsigned short REMOTESETOUT_HORIZONTAL = 32;
constexpr unsigned short REMOTESETOUT_AZIMUTH = 426;
constexpr unsigned short REMOTESETOUT_HZ_REF = 121;
constexpr unsigned short REMOTESETOUT_FACE = 122;
constexpr unsigned short REMOTESETOUT_DISTANCE_MEASURED = 160;
constexpr unsigned short REMOTESETOUT_EDM_ACTIVITY = 167;
constexpr unsigned short REMOTESETOUT_COUNTER_CLOCKWISE = 171;
constexpr short REMOTESETOUT_TRACKING = 2;
constexpr int REMOTESETOUT_PROGRAM_STOP = 0;
// A target this close to 0 ends the mode.
constexpr double REMOTESETOUT_END_TARGET = 0.00005;

// Returns the system value and drops the display value. A nonzero return code and an invalid
// number both become INVALID_DOUBLE, so callers need a single isValidDouble test.
double readCurrent(unsigned short id, VALUE_RELATION relation)
{
    double display = INVALID_DOUBLE;
    double system = INVALID_DOUBLE;
    if (devGetSysValue(id, relation, display, system) != 0 || !isValidDouble(system))
        return INVALID_DOUBLE;
    return system;
}

// The stored value of a temporary-pool entry, INVALID_DOUBLE when unreadable.
double readTemporary(unsigned short id)
{
    char* text = nullptr;
    double display = INVALID_DOUBLE;
    double system = INVALID_DOUBLE;
    SPL_UNIT kind = SPL_UNIT_NUMBER;
    char precision = 0;
    // A text entry counts as unreadable, because the callers compute with the number.
    if (devGetTempPoolData(id, text, display, system, kind, precision) != 0 || kind == SPL_UNIT_TEXT)
        return INVALID_DOUBLE;
    return system;
}

// The target is set here already, so handleEvent, which fills in a missing target only, leaves it
// alone.
DlgCmdC* closeCommand(DialogAdgC* dialog)
{
    auto* close = new DlgCmdC();
    close->setOperation(nullptr, DLG_OP_CLOSE);
    close->setTarget(dialog);
    return close;
}
} // namespace

RemoteSetoutDlgC::RemoteSetoutDlgC()
    : UserDialogAdgC(DIALOG_ID), m_command(CMD_KIND_USER, static_cast<std::uint16_t>(DIALOG_ID)),
      m_hz(INVALID_DOUBLE), m_v(INVALID_DOUBLE), m_toGo(INVALID_DOUBLE), m_horizontal(INVALID_DOUBLE),
      m_reflectorHeight(INVALID_DOUBLE), m_target(INVALID_DOUBLE)
{
    // The fields get the addresses of members, which therefore have to outlive them. Only the
    // point number and reflector fields get m_command; filterCommand recognises their entries by
    // it.
    m_pointIdField = new PointNoAdgC(POINT_ID_FIELD, &m_pointId, &m_command);
    m_hzField = new AngleAdgC(HZ_FIELD, &m_hz, nullptr, REMOTESETOUT_HZ);
    m_vField = new AngleAdgC(V_FIELD, &m_v, nullptr, REMOTESETOUT_V);
    m_toGoField = new DistanceAdgC(TO_GO_FIELD, &m_toGo, nullptr, 0, INVALID_DOUBLE);
    m_horizontalField = new DistanceAdgC(HORIZONTAL_FIELD, &m_horizontal, nullptr, 0, INVALID_DOUBLE);
    m_reflectorField = new DistanceAdgC(REFLECTOR_FIELD, &m_reflectorHeight, &m_command, 0, 0.0);
    m_pointIdField->addOptions(1);
    clearDistanceMeasurement();
    // The direction may have been stored before the dialog existed, with no pool event still to
    // come, so it is read once here.
    takeDirection();
}

// The dialog is hidden while its fields still exist, and the fields are deleted before the members
// they point to are destroyed.
RemoteSetoutDlgC::~RemoteSetoutDlgC()
{
    hide();
    clearRemoteSetoutStatuses();
    delete m_reflectorField;
    delete m_horizontalField;
    delete m_toGoField;
    delete m_vField;
    delete m_hzField;
    delete m_pointIdField;
}

bool RemoteSetoutDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && getKind() == KIND && m_pointIdField->isUsable() && m_hzField->isUsable() &&
           m_vField->isUsable() && m_toGoField->isUsable() && m_horizontalField->isUsable() &&
           m_reflectorField->isUsable();
}

// The angle measurement comes before refreshAngles, which reads its result, and the members are
// filled before the base class activates the dialog.
void RemoteSetoutDlgC::activate()
{
    setNextFreePointId(m_pointId, 0, false);
    m_reflectorHeight = readCurrent(REMOTESETOUT_REFLECTOR, VALUE_CURRENT);
    devMeasAngle();
    updateDistances();
    refreshAngles();
    UserDialogAdgC::activate();
}

// An unreadable or malformed value leaves the horizontal direction untouched; 45.6000, for
// example, is refused because its minutes would be 60.
void RemoteSetoutDlgC::takeDirection()
{
    const double packed = readTemporary(SETOUT_DIRECTION_TEMP);
    if (isValidDouble(packed) && isPackedSexagesimalAngle(packed))
        setDirection(packed);
}

void RemoteSetoutDlgC::setDirection(double packed)
{
    devMeasDist(static_cast<TMC_MEASURE_PRG>(3), true);
    double direction = packedSexagesimalToRadians(packed);
    if (devGetStatusOr(REMOTESETOUT_COUNTER_CLOCKWISE, 0) == 1)
        direction = 2.0 * std::numbers::pi - direction;
    // The direction is written first. If it is refused, the alarm sounds and neither the reference
    // face nor the azimuth is changed, so the three do not drift apart.
    if (devSetSysValue(REMOTESETOUT_HZ, direction, false) != 0)
    {
        devBeepAlarm();
    }
    else
    {
        devSetStatus(REMOTESETOUT_HZ_REF, devGetStatusOr(REMOTESETOUT_FACE, 0));
        devSetSysValue(REMOTESETOUT_AZIMUTH, direction, false);
    }
    refreshAngles();
}

// Both distances are invalidated first, so nothing stale remains when status 160 reports no
// measured distance. Without a valid target only the distance to go stays invalid. With a target
// of 25.000, a measured 25.340 gives 0.340, and 24.800 gives -0.200: the reflector is too near the
// instrument.
void RemoteSetoutDlgC::updateDistances()
{
    m_horizontal = INVALID_DOUBLE;
    m_toGo = INVALID_DOUBLE;
    if (devGetStatusOr(REMOTESETOUT_DISTANCE_MEASURED, 0) != 1)
        return;
    m_horizontal = readCurrent(REMOTESETOUT_HORIZONTAL, VALUE_LAST_MEASUREMENT);
    if (isValidDouble(m_horizontal) && isValidDouble(m_target))
        m_toGo = m_horizontal - m_target;
}

void RemoteSetoutDlgC::refreshAngles()
{
    m_hz = readCurrent(REMOTESETOUT_HZ, VALUE_CURRENT);
    m_v = readCurrent(REMOTESETOUT_V, VALUE_CURRENT);
}

void RemoteSetoutDlgC::handleEvent(EventC* event, CommandC*& command)
{
    const std::int32_t type = event != nullptr ? event->getType() : UI_EVENT_NONE;
    // Other event types are left entirely to the base class, which then does its own filtering.
    if (type != UI_EVENT_KEY && type != UI_EVENT_MEASUREMENT && type != UI_EVENT_POOL_DATA)
    {
        UserDialogAdgC::handleEvent(event, command);
        return;
    }
    if (EventHandlerC* next = getNextHandler())
        next->handleEvent(event, command);
    if (command == nullptr)
    {
        if (const KeyEvtC* key = KeyEvtC::fromEvent(event))
            onKey(key->getKeyCode(), command);
        else if (const PoolDataEvtC* pool = PoolDataEvtC::fromEvent(event))
            onPoolData(pool->getPool(), pool->getEntryId(), command);
        else
            onMeasurement(command);
    }
    // A target that is already set must survive, since filterCommand uses it to tell which field
    // was edited.
    if (command != nullptr && command->getTarget() == nullptr)
        command->setTarget(this);
    filterCommand(command);
}

// A key that is handled ends in a NopCmdC, which marks it as taken; an unknown key leaves command
// null. The user and system keys are refused with a beep but still count as taken.
void RemoteSetoutDlgC::onKey(std::int32_t key, CommandC*& command)
{
    switch (key)
    {
    case KEY_ESC:
        command = closeCommand(this);
        return;
    case KEY_USER1:
    case KEY_USER2:
    case KEY_SYSTEM:
        devBeepAlarm();
        break;
    case KEY_TRIGGER_2:
        runDistanceMeasurement(0);
        updateDistances();
        refreshAngles();
        break;
    case KEY_TRIGGER_1:
        // A result of 0 skips the record and the point number check, but distances and angles are
        // refreshed either way.
        if (runDistanceMeasurement(0) != 0)
        {
            // The record keeps the distance just measured for it.
            recordMeasurement(REMOTESETOUT_APPLICATION, REMOTESETOUT_SUB_ID, false, m_pointId, nullptr, true, true);
            checkDoublePointId(m_pointId, 0, true, false);
        }
        updateDistances();
        refreshAngles();
        break;
    default:
        return;
    }
    command = new NopCmdC();
}

// Angles follow each measurement event; the distances are read again only while tracking runs.
void RemoteSetoutDlgC::onMeasurement(CommandC*& command)
{
    refreshAngles();
    if (edmTracking())
        updateDistances();
    command = new NopCmdC();
}

// A matching entry is answered with a NopCmdC and an unmatched one returns with command still
// null. Status 216 matches only with value 1 and status 217 only with value 0; their other values
// stay unanswered.
void RemoteSetoutDlgC::onPoolData(std::int32_t pool, std::uint16_t entry, CommandC*& command)
{
    if (pool == SPL_POOL_SYSTEM && entry == REMOTESETOUT_RUNNING_ID)
    {
        refreshPointIdString(m_pointId, 0);
    }
    else if (pool == SPL_POOL_SYSTEM && entry == REMOTESETOUT_REFLECTOR)
    {
        m_reflectorHeight = readCurrent(REMOTESETOUT_REFLECTOR, VALUE_CURRENT);
        updateDistances();
    }
    else if (pool == SPL_POOL_TEMPORARY && entry == SETOUT_DIRECTION_TEMP)
    {
        takeDirection();
        updateDistances();
    }
    else if (pool == SPL_POOL_TEMPORARY && entry == SETOUT_TARGET_TEMP)
    {
        m_target = readTemporary(SETOUT_TARGET_TEMP);
        // A target of 0.00004 closes the dialog, 0.0001 does not. The early return keeps the
        // NopCmdC below from replacing the close command. An unreadable target does not close; it
        // just invalidates the distance to go.
        if (isValidDouble(m_target) && std::fabs(m_target) < REMOTESETOUT_END_TARGET)
        {
            command = closeCommand(this);
            return;
        }
        updateDistances();
    }
    else if (pool == SPL_POOL_STATUS && entry == SETOUT_REQUEST_STATUS)
    {
        // Answered here: the main object would leave for the main menu.
        if (measureAndReplySetout(false, m_target))
            updateDistances();
    }
    else if (pool == SPL_POOL_STATUS && entry == SETOUT_ACTION_STATUS &&
             devGetStatusOr(SETOUT_ACTION_STATUS, 0) == 1)
    {
        // Answered here with the target: the main object would answer again.
        measureAndReplySetout(true, m_target);
        // Refreshed whatever the call returned, because a failed measurement can have cleared the
        // distance.
        updateDistances();
    }
    else if (pool == SPL_POOL_STATUS && entry == SETOUT_MODE_STATUS && devGetStatusOr(SETOUT_MODE_STATUS, 0) == 0)
    {
        // The end of the mode stops a running tracking; no close command is made here.
        if (devGetStatusOr(REMOTESETOUT_EDM_ACTIVITY, 0) == REMOTESETOUT_TRACKING)
            devMeasDist(static_cast<TMC_MEASURE_PRG>(REMOTESETOUT_PROGRAM_STOP), false);
    }
    else
    {
        return;
    }
    command = new NopCmdC();
}

void RemoteSetoutDlgC::filterCommand(CommandC*& command)
{
    if (command == nullptr || command->getKind() != CMD_KIND_USER || command->getValue() != DIALOG_ID)
    {
        UserDialogAdgC::filterCommand(command);
        return;
    }
    // The sender has to be read before the command is deleted. It tells which of the two editable
    // fields was changed.
    EventHandlerC* from = command->getTarget();
    delete command;
    command = nullptr;
    if (from == m_pointIdField)
    {
        checkDoublePointId(m_pointId, 0, true, true);
    }
    else if (from == m_reflectorField)
    {
        // The field has changed only the member so far; the system value must be written before
        // the distances are read again.
        devSetSysValue(REMOTESETOUT_REFLECTOR, m_reflectorHeight, false);
        updateDistances();
    }
    command = new NopCmdC();
}
