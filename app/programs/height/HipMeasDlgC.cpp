/*
 * Measures one reflector of the rod, the first or the second as isFirst() tells, and hands its
 * coordinates to the calculation shared through the application. Keys and triggers arrive through
 * handleEvent() and softkeys through filterCommand(); both lead to the same measuring methods.
 * These refresh the members shown by the fields, pass the point on and, once it is taken and
 * recorded, let the caller answer that the program can go on. While active, the dialog works with
 * reflector height 0 and offsets off, so activate() and deactivate() must stay paired.
 */
#include "app/programs/height/HipMeasDlgC.h"

#include "app/adgets/AngleAdgC.h"
#include "app/adgets/CoordinateAdgC.h"
#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/PointNoAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/adgets/TitleStringAdgC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/UserDlgCmdC.h"
#include "app/framework/UserKeyFunctionsIC.h"
#include "app/menus/FncDlgC.h"
#include "app/services/MeasuringDlgSupport.h"
#include "app/programs/height/HiddenPointApplC.h"
#include "app/programs/height/HipCoordPointC.h"
#include "app/programs/height/HipSamePointDlgC.h"
#include "app/services/ErrNoDistanceDlgC.h"
#include "app/services/JobRecording.h"
#include "app/services/MeasuredValues.h"
#include "app/services/MeasurementWrappers.h"
#include "app/services/PointIds.h"
#include "app/services/Status324GuardT.h"
#include "platform/CoreTypes.h"

namespace
{
constexpr std::uint8_t HIPMEAS_CODE = HiddenPointApplC::PROGRAM_CODE;
constexpr std::uint8_t HIPMEAS_FNC_SUB_ID = 48;
constexpr unsigned short HIPMEAS_DISTANCE_MEASURED = 160;
constexpr unsigned short HIPMEAS_TRACKING = 167;
constexpr unsigned short HIPMEAS_OFFSETS_ACTIVE = 168;
constexpr unsigned short HIPMEAS_REFLECTOR_HEIGHT = 87;
// Quick functions a measurement of the rod refuses: the EDM target toggle,
// the hidden point itself and tracking.
constexpr std::int32_t HIPMEAS_REFUSED_FUNCTIONS[] = {0, 9, 11};
// The system values of the slope, horizontal distance and height
// difference, then of easting, northing and height.
constexpr unsigned short HIPMEAS_DISTANCES[3] = {31, 32, 33};
constexpr unsigned short HIPMEAS_COORDINATES[3] = {81, 82, 83};

double hipMeasValue(unsigned short id, VALUE_RELATION relation)
{
    double display = INVALID_DOUBLE;
    double value = INVALID_DOUBLE;
    getSysValueOrInvalid(id, relation, display, value);
    return value;
}
} // namespace

HipMeasDlgC::HipMeasDlgC(std::int16_t dialogId, HiddenPointApplC& application)
    : UserDialogAdgC(dialogId), m_app(application), m_command(CMD_KIND_USER, static_cast<std::uint16_t>(dialogId)),
      m_hz(INVALID_DOUBLE), m_v(INVALID_DOUBLE),
      m_savedReflectorHeight(hipMeasValue(HIPMEAS_REFLECTOR_HEIGHT, VALUE_CURRENT)),
      m_savedOffsetFlag(devGetStatusOr(HIPMEAS_OFFSETS_ACTIVE, 0)), m_firstActivation(1), m_reapplyEdm(0)
{
    for (double* values : {m_slope, m_horizontal, m_heightDifference})
        for (int i = 0; i < 3; ++i)
            values[i] = INVALID_DOUBLE;
    for (double* values : {m_easting, m_northing, m_height})
        values[0] = values[1] = INVALID_DOUBLE;
    m_extraField = new StringAdgC(EXTRA_TEXT, &m_extra, nullptr);
    // The point field and the softkeys share m_command, so filterCommand() has to look at the
    // command's target to tell them apart.
    m_pointField = new PointNoAdgC(POINT_ID, &m_pointId, &m_command);
    m_pointField->addOptions(1);
    m_title.loadText(m_app.getStartFlag() == HiddenPointApplC::START_FUNCTION_MENU ? TITLE_FUNCTION_MENU
                                                                                     : TITLE_OFFSETS);
    m_titleField = new TitleStringAdgC(TITLE, &m_title);
    m_hzField = new AngleAdgC(3204, &m_hz, nullptr, 21);
    m_vField = new AngleAdgC(3205, &m_v, nullptr, 22);
    // 3206 to 3214: each distance as measured, live and its second copy.
    double* distances[9] = {&m_slope[0],      &m_slope[1],      &m_slope[2],
                            &m_horizontal[0], &m_horizontal[1], &m_horizontal[2],
                            &m_heightDifference[0], &m_heightDifference[1], &m_heightDifference[2]};
    // The identifiers follow the order of the array: i = 4 gives field 3210 for m_horizontal[1].
    // Reordering the array would put values into the wrong fields.
    for (int i = 0; i < 9; ++i)
        m_distanceFields[i] =
            new DistanceAdgC(static_cast<std::int16_t>(3206 + i), distances[i], nullptr, 0, INVALID_DOUBLE);
    // 3215 to 3220: easting, northing, height as measured and live.
    double* coordinates[6] = {&m_easting[0], &m_easting[1], &m_northing[0], &m_northing[1], &m_height[0], &m_height[1]};
    // Here each quantity has two slots instead of three, so i = 3 gives field 3218 for
    // m_northing[1].
    for (int i = 0; i < 6; ++i)
        m_coordinateFields[i] =
            new CoordinateAdgC(static_cast<std::int16_t>(3215 + i), coordinates[i], nullptr, 0, INVALID_DOUBLE);
    m_softkeys = new SoftkeysAdgC(SOFTKEY_BAR);
    for (const std::int16_t key : {KEY_SETTINGS, KEY_MEASURE_RECORD, KEY_MEASURE, KEY_RECORD, KEY_BACK})
        m_softkeys->addSoftkey(key, &m_command);
    // Taken before activate() applies the program's own settings, so that the destructor can put
    // the instrument back as it was found.
    readDeviceEdmSettings(m_deviceEdm);
    // A distance from before the dialog opened must not be left for recordOnly() to take as this
    // reflector.
    clearDistanceMeasurement();
}

HipMeasDlgC::~HipMeasDlgC()
{
    hide();
    // The saved height was already read in the constructor's initializer list, so this restores a
    // real reading even if activate() never ran.
    devSetSysValue(HIPMEAS_REFLECTOR_HEIGHT, m_savedReflectorHeight, false);
    applyEdmSettings(m_deviceEdm);
    delete m_softkeys;
    for (CoordinateAdgC* field : m_coordinateFields)
        delete field;
    for (DistanceAdgC* field : m_distanceFields)
        delete field;
    delete m_vField;
    delete m_hzField;
    delete m_titleField;
    delete m_pointField;
    delete m_extraField;
}

bool HipMeasDlgC::isUsable() const
{
    if (!UserDialogAdgC::isUsable() || !m_extraField->isUsable() || !m_pointField->isUsable() ||
        !m_titleField->isUsable() || !m_hzField->isUsable() || !m_vField->isUsable() || !m_softkeys->isUsable())
        return false;
    for (const DistanceAdgC* field : m_distanceFields)
        if (!field->isUsable())
            return false;
    for (const CoordinateAdgC* field : m_coordinateFields)
        if (!field->isUsable())
            return false;
    return true;
}

void HipMeasDlgC::activate()
{
    // Read again at each activation, since the height may have changed while the dialog was
    // inactive, and read before the next line overwrites it. With height 0 the coordinates are
    // those of the reflector itself, not of a point below it.
    m_savedReflectorHeight = hipMeasValue(HIPMEAS_REFLECTOR_HEIGHT, VALUE_CURRENT);
    devSetSysValue(HIPMEAS_REFLECTOR_HEIGHT, 0.0, false);
    m_savedOffsetFlag = devGetStatusOr(HIPMEAS_OFFSETS_ACTIVE, 0);
    devSetStatus(HIPMEAS_OFFSETS_ACTIVE, 0);
    // Rod settings changed meanwhile take effect.
    m_app.getCalc().computeHiddenPoint();
    if (m_firstActivation != 0)
    {
        m_firstActivation = 0;
        setNextFreePointId(m_pointId, 0, false);
        m_reapplyEdm = 1;
    }
    // Set on the first activation and by the settings softkey. On other returns to the dialog the
    // EDM settings in force are left alone.
    if (m_reapplyEdm != 0)
    {
        m_reapplyEdm = 0;
        HipEdmSettingsT settings;
        // The device's settings are read first as a fallback: if the program's own text cannot be
        // read, the record stays as it is and the same settings are applied again.
        readDeviceEdmSettings(settings);
        readHipEdmSettings(settings);
        applyEdmSettings(settings);
    }
    devMeasAngle();
    refreshLive();
    refreshMeasured();
    UserDialogAdgC::activate();
}

// Gives the reflector height and the offset flag back whenever the dialog gives way to another.
// The EDM settings stay applied until the destructor runs.
void HipMeasDlgC::deactivate()
{
    devSetSysValue(HIPMEAS_REFLECTOR_HEIGHT, m_savedReflectorHeight, false);
    devSetStatus(HIPMEAS_OFFSETS_ACTIVE, m_savedOffsetFlag);
    UserDialogAdgC::deactivate();
}

void HipMeasDlgC::refreshLive()
{
    // The status is read once for all six values, so they are either all fetched or all unset.
    // Slot 1 of the coordinate arrays is the live one.
    const bool measured = devGetStatusOr(HIPMEAS_DISTANCE_MEASURED, 0) == 1;
    double* distances[3] = {&m_slope[LIVE], &m_horizontal[LIVE], &m_heightDifference[LIVE]};
    double* coordinates[3] = {&m_easting[1], &m_northing[1], &m_height[1]};
    for (int i = 0; i < 3; ++i)
    {
        *distances[i] = measured ? hipMeasValue(HIPMEAS_DISTANCES[i], VALUE_CURRENT) : INVALID_DOUBLE;
        *coordinates[i] = measured ? hipMeasValue(HIPMEAS_COORDINATES[i], VALUE_CURRENT) : INVALID_DOUBLE;
    }
}

// Fills the slots of the last measurement from status 160. At 1 both distance copies and the
// coordinates are set; at 0 all are unset; at another nonzero value the second copy alone gets the
// distances. The height difference can replace a missing height because the tip needs a complete
// point.
void HipMeasDlgC::refreshMeasured()
{
    const short measured = devGetStatusOr(HIPMEAS_DISTANCE_MEASURED, 0);
    double* distances[2][3] = {{&m_slope[MEASURED], &m_horizontal[MEASURED], &m_heightDifference[MEASURED]},
                               {&m_slope[SECOND_COPY], &m_horizontal[SECOND_COPY], &m_heightDifference[SECOND_COPY]}};
    double* coordinates[3] = {&m_easting[0], &m_northing[0], &m_height[0]};
    for (int i = 0; i < 3; ++i)
    {
        const double value =
            measured != 0 ? hipMeasValue(HIPMEAS_DISTANCES[i], VALUE_LAST_MEASUREMENT) : INVALID_DOUBLE;
        *distances[0][i] = measured == 1 ? value : INVALID_DOUBLE;
        *distances[1][i] = measured == 0 ? INVALID_DOUBLE : value;
        *coordinates[i] = measured == 1 ? hipMeasValue(HIPMEAS_COORDINATES[i], VALUE_LAST_MEASUREMENT) : INVALID_DOUBLE;
    }
    // Without a station height the height difference stands in.
    if (measured == 1 && !isValidDouble(m_height[0]))
        m_height[0] = m_heightDifference[MEASURED];
}

bool HipMeasDlgC::takeReflector(const HipCoordPointC& point)
{
    HipCalcT& calc = m_app.getCalc();
    if (isFirst())
    {
        calc.setMeasuredPoint(0, point);
    }
    else
    {
        calc.setMeasuredPoint(1, point);
        // Two reflectors 0.02 m apart leave the spacing at 0.0, as does an incomplete point. The
        // method then returns before recording, so a rejected second reflector never reaches the
        // job.
        if (!calc.isSpacingSufficient())
        {
            HipSamePointDlgC box;
            box.run();
            return false;
        }
    }
    recordMeasurement(HIPMEAS_CODE, 0, false, m_pointId, nullptr, true, true);
    checkDoublePointId(m_pointId, 0, true, false);
    // With tracking off, the first reflector's distance is dropped so that it cannot be recorded
    // again as the second. With tracking on it is left in place.
    if (isFirst() && devGetStatusOr(HIPMEAS_TRACKING, 0) == 0)
        clearDistanceMeasurement();
    return true;
}

bool HipMeasDlgC::measureAndRecord()
{
    // The point number is checked first, so an unusable one stops the method before a distance is
    // measured.
    if (!checkPointIdUsable(m_pointId, true) || runDistanceMeasurement(HIPMEAS_CODE) != 1)
    {
        refreshLive();
        refreshMeasured();
        return false;
    }
    // Must come before the point is built, because takeReflector() gets the slots filled here.
    refreshMeasured();
    const bool taken = takeReflector(HipCoordPointC(m_easting[0], m_northing[0], m_height[0]));
    if (!taken)
        refreshLive();
    return taken;
}

// Passes the point to the calculation without recording it or answering, so the user stays in the
// dialog and can measure again; a repeat overwrites the stored reflector. A second reflector too
// close to the first brings up the message here as well.
void HipMeasDlgC::measureOnly()
{
    if (runDistanceMeasurement(HIPMEAS_CODE) == 1)
    {
        refreshMeasured();
        HipCalcT& calc = m_app.getCalc();
        calc.setMeasuredPoint(isFirst() ? 0 : 1, HipCoordPointC(m_easting[0], m_northing[0], m_height[0]));
        if (!isFirst() && !calc.isSpacingSufficient())
        {
            HipSamePointDlgC box;
            box.run();
        }
    }
    refreshLive();
    refreshMeasured();
}

// Records a distance that is already there instead of measuring one. The point number and the
// compensator are checked first; without a current distance a message is shown and nothing is
// taken.
bool HipMeasDlgC::recordOnly()
{
    if (!checkPointIdUsable(m_pointId, true) || checkCompensatorInRange(true) == 0)
        return false;
    autoSwitchEdmToPrism(false);
    bool taken = false;
    if (devGetStatusOr(HIPMEAS_DISTANCE_MEASURED, 0) != 1)
    {
        ErrNoDistanceDlgC box;
        box.run();
    }
    else
    {
        // The live slots are what is recorded here, unlike in measureAndRecord(), so they are
        // brought up to date just before the point is built.
        refreshLive();
        Status324GuardT status324;
        // The guard spans the whole of takeReflector(), including the message box it may open.
        status324.start();
        taken = takeReflector(HipCoordPointC(m_easting[1], m_northing[1], m_height[1]));
        status324.end();
    }
    refreshLive();
    refreshMeasured();
    return taken;
}

void HipMeasDlgC::answer(std::int32_t value, CommandC*& command)
{
    // The pending command is owned here and must be deleted before it is replaced; a null one does
    // no harm.
    delete command;
    command = new UserDlgCmdC(0, value);
    command->setTarget(this);
}

void HipMeasDlgC::onKey(std::int32_t keyCode, CommandC*& command)
{
    switch (keyCode)
    {
    case KEY_USER1:
    case KEY_USER2:
    {
        UserKeyFunctionsIC* functions = UserKeyFunctionsIC::instance();
        // Without a function table the function becomes 0, which is among the refused ones. The
        // loop therefore returns before the null pointer could be used below.
        const std::int32_t function = functions != nullptr ? functions->getUserKeyFunction(keyCode) : 0;
        for (const std::int32_t refused : HIPMEAS_REFUSED_FUNCTIONS)
        {
            if (function == refused)
            {
                devBeepAlarm();
                command = new NopCmdC();
                return;
            }
        }
        functions->runQuickFunction(function, HIPMEAS_CODE, command);
        return;
    }
    case KEY_TRIGGER_2:
        measureOnly();
        command = new NopCmdC();
        return;
    case KEY_TRIGGER_1:
        // A failed measurement still yields a no-operation, so the trigger counts as handled and
        // the dialog stays open.
        if (measureAndRecord())
            answer(HiddenPointApplC::VALUE_GO_ON, command);
        else
            command = new NopCmdC();
        return;
    case KEY_SYSTEM:
    {
        auto* open = new DlgCmdC();
        open->setOperation(new FncDlgC(HIPMEAS_CODE, HIPMEAS_CODE, HIPMEAS_FNC_SUB_ID), DLG_OP_OPEN);
        command = open;
        return;
    }
    default:
        return;
    }
}

void HipMeasDlgC::handleEvent(EventC* event, CommandC*& command)
{
    const MeasuringEventT what = measuringEventOf(*this, event, command);
    switch (what)
    {
    case MEASURING_MEASUREMENT:
        // If sorting the event has already produced a command, the values are not refreshed.
        if (command == nullptr)
        {
            m_hz = hipMeasValue(21, VALUE_CURRENT);
            m_v = hipMeasValue(22, VALUE_CURRENT);
            refreshLive();
            refreshMeasured();
        }
        break;
    case MEASURING_KEY:
    case MEASURING_TRIGGER_1:
    case MEASURING_TRIGGER_2:
        onKey(KeyEvtC::fromEvent(event)->getKeyCode(), command);
        break;
    default:
        break;
    }
    // Runs for every kind of event, after the key handling, and so sees the command that onKey()
    // may have set.
    measuringFinish(*this, what, command);
}

void HipMeasDlgC::filterCommand(CommandC*& command)
{
    if (command == nullptr || command->getKind() != CMD_KIND_USER || command->getValue() != getId())
    {
        UserDialogAdgC::filterCommand(command);
        return;
    }
    // The sender has to be read before the command is deleted; afterwards the pointer is just
    // compared, to tell the softkey bar from the point field.
    const EventHandlerC* from = command->getTarget();
    delete command;
    command = nullptr;
    if (from == m_softkeys)
    {
        switch (m_softkeys->getPressedSoftkey())
        {
        case KEY_SETTINGS:
            // Makes the next activation apply the EDM settings again, since they may be changed
            // while the rod settings are open.
            m_reapplyEdm = 1;
            answer(HiddenPointApplC::VALUE_SETTINGS, command);
            break;
        case KEY_MEASURE_RECORD:
            if (measureAndRecord())
                answer(HiddenPointApplC::VALUE_GO_ON, command);
            break;
        case KEY_MEASURE:
            measureOnly();
            break;
        case KEY_RECORD:
            if (recordOnly())
                answer(HiddenPointApplC::VALUE_GO_ON, command);
            break;
        case KEY_BACK:
            answer(HiddenPointApplC::VALUE_BACK, command);
            break;
        default:
            break;
        }
    }
    // The incoming command is used up by now. A measurement without success, a plain measurement
    // or an entry in the point field ends here as a no-operation.
    if (command == nullptr)
        command = new NopCmdC();
}
