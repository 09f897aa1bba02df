/*
 * Records one backsight in an entered direction and then sets the circle to it. Trigger keys and
 * measurement events come in through handleEvent, softkeys and the Hz field through filterCommand
 * and onCommand. Both storing paths pass prepareMeasurement and end in storeBacksight, which
 * commits target, measurement and orientation result before it changes the circle. m_hz is held
 * clockwise and is mirrored only on its way from or to the instrument. It follows the instrument
 * until m_hzFrozen is set.
 */
#include "app/programs/station/SorJp2DlgC.h"

#include <cmath>
#include <numbers>

#include "app/adgets/AngleAdgC.h"
#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/PointNoAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/framework/BusyStateGuardC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/EventC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/SettingsServicesIC.h"
#include "app/menus/MenuSupport.h"
#include "app/programs/station/SetOrientationDataT.h"
#include "app/services/IntMemoryFullDlgC.h"
#include "app/services/JobRecordQueries.h"
#include "app/services/MeasuredValues.h"
#include "app/services/MeasurementWrappers.h"
#include "app/services/PointIds.h"
#include "app/storage/FSMeasurementC.h"
#include "app/storage/FSOrientationResultC.h"
#include "app/storage/FSOrientationTargetPointC.h"
#include "app/storage/FSWriteTransactionC.h"
#include "platform/CoreTypes.h"

namespace
{
constexpr double SORJP2_TWO_PI = 2.0 * std::numbers::pi;
constexpr std::uint8_t SORJP2_EDM_PROGRAM = 'g';
constexpr std::uint8_t SORJP2_COORD_SOURCE = 10;

double sorJp2Read(unsigned short id, VALUE_RELATION relation)
{
    // Starts out invalid, and callers test the returned number with "< INVALID_DOUBLE" before they
    // calculate with it.
    double display = INVALID_DOUBLE;
    double value = INVALID_DOUBLE;
    getSysValueOrInvalid(id, relation, display, value);
    return value;
}
}  // namespace

SorJp2DlgC::SorJp2DlgC(SetOrientationDataT* data)
    : UserDialogAdgC(DIALOG_ID), m_reflectorHeight(INVALID_DOUBLE), m_hz(INVALID_DOUBLE), m_data(data), m_result(0),
      m_closeCommand(DIALOG_ID), m_hzFrozen(false)
{
    m_closeCommand.setOperation(nullptr, DLG_OP_CLOSE);
    char text[DEV_SYS_TEXT_SIZE] = {};
    if (devGetSysAscii(72, text) != 0)
        text[0] = '\0';
    m_pointId.assignNarrow(text);
    // Text 72 is also where storeBacksight leaves its id, so a dialog opened after a stored
    // backsight proposes the id that follows it.
    incrementPointIdString(m_pointId, false);
    m_reflectorHeight = sorJp2Read(87, VALUE_CURRENT);
    m_pointIdField = new PointNoAdgC(POINT_ID_FIELD, &m_pointId, nullptr);
    m_pointIdField->addOptions(1);
    m_reflectorHeightField = new DistanceAdgC(REFLECTOR_HEIGHT_FIELD, &m_reflectorHeight, nullptr, 0, 0.0);
    // Only this field has a command, because its entry must freeze m_hz. The id and height fields
    // just change their values.
    m_hzField = new AngleAdgC(HZ_FIELD, &m_hz, &m_closeCommand, 21);
    m_softkeys = new SoftkeysAdgC(SOFTKEY_BAR);
    for (std::int16_t key : {KEY_ALL, KEY_ANGLES, KEY_EDM, KEY_HZ0})
        m_softkeys->addSoftkey(key, &m_closeCommand);
}

SorJp2DlgC::~SorJp2DlgC()
{
    // The widgets point at the adgets: they go first.
    hide();
    delete m_softkeys;
    delete m_hzField;
    delete m_reflectorHeightField;
    delete m_pointIdField;
}

CommandC* SorJp2DlgC::makeClose()
{
    CommandC* close = m_closeCommand.clone();
    close->setTarget(this);
    return close;
}

void SorJp2DlgC::handleEvent(EventC* event, CommandC*& command)
{
    const std::int32_t type = event != nullptr ? event->getType() : UI_EVENT_NONE;
    if (type != UI_EVENT_KEY && type != UI_EVENT_MEASUREMENT)
    {
        UserDialogAdgC::handleEvent(event, command);
        return;
    }
    // The next handler sees the event first. The trigger keys below act only if it made no
    // command, so a key it has used is not used twice.
    if (EventHandlerC* next = getNextHandler())
        next->handleEvent(event, command);
    if (type == UI_EVENT_KEY)
    {
        const KeyEvtC* key = KeyEvtC::fromEvent(event);
        const std::int32_t code = key != nullptr ? key->getKeyCode() : 0;
        // Trigger 2 measures a distance and stores nothing, so the dialog stays open; trigger 1
        // does the same work as KEY_ALL and closes on success. The no-op marks the key as handled.
        if (command == nullptr && code == KEY_TRIGGER_2)
        {
            measureDistanceOnly();
            command = new NopCmdC();
        }
        else if (command == nullptr && code == KEY_TRIGGER_1)
        {
            if (measureAndStore())
            {
                m_result = RESULT_SET;
                command = makeClose();
            }
            else
            {
                command = new NopCmdC();
            }
        }
    }
    else
    {
        // A new measurement may have changed the direction, so the shown Hz is read again unless
        // it is frozen.
        followHz();
        if (command == nullptr)
            command = new NopCmdC();
    }
    // Commands from the softkeys or the Hz field keep their sender as target, which filterCommand
    // needs; the others are addressed to the dialog.
    if (command != nullptr && command->getTarget() == nullptr)
        command->setTarget(this);
    filterCommand(command);
}

void SorJp2DlgC::filterCommand(CommandC*& command)
{
    // The close command that trigger 1 makes has the dialog as target and so passes by onCommand.
    // Without the target test it would be handled as a softkey press.
    if (command != nullptr && command->getKind() == CMD_KIND_DLG && command->getValue() == DIALOG_ID &&
        (command->getTarget() == m_softkeys || command->getTarget() == m_hzField))
        onCommand(command);
    else
        UserDialogAdgC::filterCommand(command);
}

void SorJp2DlgC::onCommand(CommandC*& command)
{
    if (command->getTarget() == m_hzField)
    {
        // The entry only fixes the direction. Its close command is dropped, since the backsight
        // has still to be measured.
        m_hzFrozen = true;
        delete command;
        command = new NopCmdC();
        return;
    }
    const std::int16_t pressed = m_softkeys->getPressedSoftkey();
    if (pressed == KEY_ALL || pressed == KEY_ANGLES)
    {
        // The measurement runs inside the condition. If it or the storing fails, the close command
        // gives way to a no-op, and the user can try again with the same entries.
        if (pressed == KEY_ALL ? measureAndStore() : measureAnglesAndStore())
        {
            m_result = RESULT_SET;
            command->setTarget(this);
        }
        else
        {
            delete command;
            command = new NopCmdC();
        }
    }
    else if (pressed == KEY_EDM)
    {
        SettingsServicesIC* settings = SettingsServicesIC::instance();
        delete command;
        command = startOrNotAvailable(
            settings != nullptr ? settings->createEdmSetupAppl(SORJP2_EDM_PROGRAM, 0) : nullptr, KEY_EDM);
    }
    else if (pressed == KEY_HZ0)
    {
        // Zero counts as an entered value: without the flag the next measurement event would
        // overwrite it with the instrument's reading.
        m_hzFrozen = true;
        m_hz = 0.0;
        delete command;
        command = new NopCmdC();
    }
}

bool SorJp2DlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && m_data != nullptr && getKind() == KIND;
}

void SorJp2DlgC::activate()
{
    followHz();
    UserDialogAdgC::activate();
}

void SorJp2DlgC::followHz()
{
    if (m_hzFrozen)
        return;
    m_hz = sorJp2Read(21, VALUE_CURRENT);
    // Written as a negation so that a NaN is turned away along with INVALID_DOUBLE; arithmetic on
    // the invalid mark would give a number that looks like an angle.
    if (!(m_hz < INVALID_DOUBLE))
        return;
    // Status 171 at 1 means that the reading counts the other way round: 0.5 rad becomes 5.783
    // clockwise.
    if (devGetStatusOr(171, 0) == 1)
        m_hz = SORJP2_TWO_PI - m_hz;
    // Brings the angle into 0 up to but not including a full turn. A mirrored reading of 0 has
    // become 2 pi and comes back to 0; a reading of -0.1 becomes 6.183.
    m_hz = std::fmod(m_hz + SORJP2_TWO_PI, SORJP2_TWO_PI);
}

bool SorJp2DlgC::prepareMeasurement()
{
    // An empty id, or an invalid height or Hz, stops the measurement before the instrument is
    // used, as the records could not be filled.
    const bool usable = !m_pointId.isEmpty() && m_reflectorHeight < INVALID_DOUBLE && m_hz < INVALID_DOUBLE;
    devSetSysValue(87, m_reflectorHeight, false);
    return usable;
}

bool SorJp2DlgC::measureDistanceOnly()
{
    if (!prepareMeasurement())
        return false;
    BusyStateGuardC busy;
    if (checkCompensatorInRange(true) == 0)
        return false;
    // The busy guard lives until the return, so it covers the compensator check and the whole
    // distance measurement.
    return runDistanceMeasurement(SORJP2_EDM_PROGRAM) != 0;
}

bool SorJp2DlgC::measureAndStore()
{
    // storeBacksight runs only after a successful measurement, and by then the busy guard of
    // measureDistanceOnly is gone.
    return measureDistanceOnly() && storeBacksight();
}

bool SorJp2DlgC::measureAnglesAndStore()
{
    if (!prepareMeasurement())
        return false;
    {
        // The inner block ends the busy state before storeBacksight, which may have to show a
        // message box.
        BusyStateGuardC busy;
        if (checkCompensatorInRange(true) == 0)
            return false;
        devMeasAngle();
    }
    return storeBacksight();
}

bool SorJp2DlgC::storeBacksight()
{
    if (m_data == nullptr)
        return false;
    // Back to the counting sense of the instrument: with status 171 at 1, an m_hz of 1.0 is
    // recorded and set as 5.283.
    const double hz = devGetStatusOr(171, 0) == 1 ? SORJP2_TWO_PI - m_hz : m_hz;
    // Read once, so that the measurement, the orientation result and status 121 agree on the face.
    // Face 0 is stored as 1 in the measurement and as a true flag in the result.
    const short face = devGetStatusOr(122, 0);
    char job[DEV_SYS_TEXT_SIZE] = {};
    devGetSysAscii(913, job);
    char id[SOR_CoordPointC::TEXT_SIZE] = {};
    if (!m_pointId.toNarrow(id, sizeof id))
        id[0] = '\0';
    // Ends the id after 16 characters at most, the same text for all three records.
    id[16] = '\0';
    // The target, its measurement and the orientation result reach the job
    // together or not at all.
    FSWriteTransactionC whole(job, {FS_CONTENT_MEASUREMENT});

    FSOrientationTargetPointC target;
    sorRecordHeader(target, job, m_data->applicationCode);
    target.setPointId(id);
    target.setTargetKind(SORJP2_COORD_SOURCE);
    // Only the direction to this target is known, so its coordinates are stored as invalid.
    target.setEasting(INVALID_DOUBLE);
    target.setNorthing(INVALID_DOUBLE);
    target.setHeight(INVALID_DOUBLE);
    // Each return before the commit leaves the job without the records already written, and the
    // instrument untouched.
    if (!target.store())
    {
        IntMemoryFullDlgC box;
        box.run();
        return false;
    }

    FSMeasurementC measurement;
    sorRecordHeader(measurement, job, m_data->applicationCode);
    measurement.setPointId(id);
    measurement.setHz(hz);
    const bool distance = devGetStatusOr(160, 0) == 1;
    measurement.setHasDistance(distance);
    if (distance)
    {
        // With a distance present, status 324 decides whether V is the current value or that of
        // the last measurement; if the status cannot be read, the current one is used.
        const bool current = devGetStatusOr(324, 1) != 0;
        measurement.setV(sorJp2Read(22, current ? VALUE_CURRENT : VALUE_LAST_MEASUREMENT));
        measurement.setSlopeDistance(sorJp2Read(31, VALUE_CURRENT));
    }
    else
    {
        measurement.setV(sorJp2Read(22, VALUE_CURRENT));
        measurement.setSlopeDistance(INVALID_DOUBLE);
    }
    measurement.setFace(static_cast<std::uint16_t>(face + 1));
    measurement.setTargetHeight(m_reflectorHeight);
    measurement.setKindBits(0);
    measurement.setCompensatorOn(devGetStatusOr(173, 0) != 0);
    measurement.setStatus178Flag(devGetStatusOr(178, 0) != 0);
    measurement.setStatus179Flag(devGetStatusOr(179, 0) != 0);
    measurement.setStatus176Flag(devGetStatusOr(176, 0) != 0);
    measurement.setHzRight(devGetStatusOr(171, 0) == 0);
    measurement.setReflectorConstant(sorJp2Read(58, VALUE_CURRENT));
    measurement.setEdmType(devGetStatusOr(161, 0));
    measurement.setReflectorKind(devGetStatusOr(130, 0));
    if (!measurement.store())
    {
        IntMemoryFullDlgC box;
        box.run();
        return false;
    }

    FSOrientationResultC result;
    sorRecordHeader(result, job, m_data->applicationCode);
    result.setPointId(id);
    // The azimuth stays clockwise, while the measurement above carries hz in the instrument's
    // sense. The two differ when status 171 is 1.
    result.setAzimuth(m_hz);
    result.setOrientationFlag(face == 0);
    result.setTargetCount(1);
    result.setResultValue(INVALID_DOUBLE);
    result.setSecondResultValue(INVALID_DOUBLE);
    result.setSetupMethod(1);
    // The commit is tried only after the third record is stored, and a failed commit is treated
    // like a failed write.
    if (!result.store() || !whole.commit())
    {
        IntMemoryFullDlgC box;
        box.run();
        return false;
    }

    // From here on the records are in the job, so the instrument may change. Moving these calls
    // above the commit would leave a turned circle after a failed write.
    clearDistanceMeasurement();
    devSetStatus(121, face);
    devSetSysValue(21, hz, false);
    devSetSysAscii(72, id);
    devSetSysValue(426, hz, false);
    storeTempCoordinates(INVALID_DOUBLE, INVALID_DOUBLE, INVALID_DOUBLE);
    devSetSysAscii(72, id);
    return true;
}
