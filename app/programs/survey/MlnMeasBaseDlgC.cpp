/*
 * Common part of the four measuring dialogs, which differ by dialog id: first or second point,
 * polygonal or radial. Keys and softkeys end in handleEvent and filterCommand, which start a
 * measurement, take a point, search for one or go back. A taken point goes into the shared
 * MlnCalcC and into the job, after which a command replaces this dialog by that of the next step.
 * The fields show m_values, which the two refresh methods fill again after measurements.
 */
#include "app/programs/survey/MlnMeasBaseDlgC.h"

#include "app/adgets/AngleAdgC.h"
#include "app/adgets/CoordinateAdgC.h"
#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/PointNoAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/SettingsServicesIC.h"
#include "app/framework/UserKeyFunctionsIC.h"
#include "app/menus/EdmTargetToggle.h"
#include "app/menus/FncDlgC.h"
#include "app/menus/MenuSupport.h"
#include "app/services/MeasuringDlgSupport.h"
#include "app/programs/survey/MlnApplC.h"
#include "app/programs/survey/MlnCalcC.h"
#include "app/programs/survey/MlnMeasPolygonal1DlgC.h"
#include "app/programs/survey/MlnMeasPolygonal2DlgC.h"
#include "app/programs/survey/MlnMeasRadial1DlgC.h"
#include "app/programs/survey/MlnMeasRadial2DlgC.h"
#include "app/programs/survey/MlnPolyResultDlgC.h"
#include "app/programs/survey/MlnRadialResultDlgC.h"
#include "app/programs/survey/MlnSelectDlgC.h"
#include "app/services/ErrNoDistanceDlgC.h"
#include "app/services/JobRecordQueries.h"
#include "app/services/JobRecording.h"
#include "app/services/MeasuredValues.h"
#include "app/services/MeasurementWrappers.h"
#include "app/services/NoComputationPossibleDlgC.h"
#include "app/services/PointIds.h"
#include "app/services/SureToTerminateDlgC.h"
#include "app/services/Status324GuardT.h"
#include "platform/CoreTypes.h"

namespace
{
constexpr std::uint8_t MLNMEAS_CODE = MlnCalcC::PROGRAM_CODE;
constexpr unsigned short MLNMEAS_DISTANCE_CURRENT = 160;
constexpr unsigned short MLNMEAS_REFLECTOR = 87;
constexpr std::uint8_t MLNMEAS_FNC_CODING_SUB_ID = 48;
// The point search's item filter 61.
constexpr std::int32_t MLNMEAS_SEARCH_FILTER = 2;

double mlnMeasRead(unsigned short id, VALUE_RELATION relation)
{
    double display = INVALID_DOUBLE;
    double value = INVALID_DOUBLE;
    getSysValueOrInvalid(id, relation, display, value);
    return value;
}

// An unreadable status counts as no distance, because the default is 0.
bool mlnMeasDistanceCurrent()
{
    return devGetStatusOr(MLNMEAS_DISTANCE_CURRENT, 0) == 1;
}
} // namespace

// Without an application m_calc is null too, and the methods that use it check for that.
MlnMeasBaseDlgC::MlnMeasBaseDlgC(std::int16_t dialogId, MlnApplC* application)
    : UserDialogAdgC(dialogId), m_application(application),
      m_calc(application != nullptr ? &application->getCalc() : nullptr), m_firstActivation(true),
      m_command(CMD_KIND_USER, 0)
{
    for (double& v : m_values)
        v = INVALID_DOUBLE;
    m_idFields[0] = new PointNoAdgC(id(FIRST_ID), &m_firstId, &m_command);
    m_idFields[1] = new PointNoAdgC(id(SECOND_ID), &m_secondId, &m_command);
    // The loop needs consecutive offsets from REFLECTOR_HEIGHT to HEIGHT_CURRENT: each one gives
    // the adget id, selects the bound value and, less REFLECTOR_HEIGHT, is the slot in
    // m_valueFields. An offset without a case of its own becomes a distance field.
    for (std::int16_t offset = REFLECTOR_HEIGHT; offset <= HEIGHT_CURRENT; ++offset)
    {
        LeafEdAdgC* field = nullptr;
        double* bound = &value(offset);
        switch (offset)
        {
        case REFLECTOR_HEIGHT:
            // Among the value fields this one alone gets a command, since an entry here has to
            // reach the device through filterCommand.
            m_reflectorHeightField = new DistanceAdgC(id(offset), bound, &m_command, 0, 0.0);
            field = m_reflectorHeightField;
            break;
        case V:
            field = new AngleAdgC(id(offset), bound, nullptr, 22);
            break;
        case HZ:
            field = new AngleAdgC(id(offset), bound, nullptr, 21);
            break;
        case EASTING_MEASURED:
        case NORTHING_MEASURED:
        case EASTING_CURRENT:
        case NORTHING_CURRENT:
            field = new CoordinateAdgC(id(offset), bound, nullptr, 0, INVALID_DOUBLE);
            break;
        default:
            field = new DistanceAdgC(id(offset), bound, nullptr, 0, INVALID_DOUBLE);
            break;
        }
        m_valueFields[offset - REFLECTOR_HEIGHT] = field;
    }
    m_softkeys = new SoftkeysAdgC(id(SOFTKEY_BAR));
    for (std::int16_t key = KEY_DIST; key <= KEY_TAKE; ++key)
        m_softkeys->addSoftkey(id(key), &m_command);
    // A distance of another program must not be taken for this point.
    clearDistanceMeasurement();
}

MlnMeasBaseDlgC::~MlnMeasBaseDlgC()
{
    // The widgets point at the adgets: they go first.
    hide();
    delete m_softkeys;
    // m_reflectorHeightField is one of these, so deleting it separately would free it twice.
    for (LeafEdAdgC* field : m_valueFields)
        delete field;
    delete m_idFields[1];
    delete m_idFields[0];
}

// Any id other than the two second-point dialogs counts as point 1.
int MlnMeasBaseDlgC::whichPoint() const
{
    return getId() == MlnMeasPolygonal2DlgC::DIALOG_ID || getId() == MlnMeasRadial2DlgC::DIALOG_ID ? 2 : 1;
}

bool MlnMeasBaseDlgC::isPolygonal() const
{
    return getId() == MlnMeasPolygonal1DlgC::DIALOG_ID || getId() == MlnMeasPolygonal2DlgC::DIALOG_ID;
}

bool MlnMeasBaseDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && m_softkeys->isUsable() && getKind() == KIND;
}

// Proposes the ids. In polygonal mode nextPair has already moved the last end point into the
// first, so the first id is the one to follow. In radial mode the second id is still there: with
// start 100 and last end point 105, the proposal follows 105.
void MlnMeasBaseDlgC::firstActivation()
{
    if (m_calc == nullptr)
        return;
    if (whichPoint() == 1)
    {
        setNextFreePointId(m_firstId, 0, false);
        return;
    }
    m_firstId.assign(m_calc->getFirstPointId());
    // Polygonal: after the start point; radial: after the last end point.
    FixStringT from = m_calc->getFirstPointId();
    if (!isPolygonal() && !m_calc->getSecondPointId().isEmpty())
        from = m_calc->getSecondPointId();
    m_secondId.assign(from);
    incrementPointIdString(m_secondId, false);
    checkDoublePointId(m_secondId, 0, true, false);
}

void MlnMeasBaseDlgC::activate()
{
    // The proposal is made only once, so coming back to this dialog keeps the ids the user has
    // entered.
    if (m_firstActivation)
    {
        m_firstActivation = false;
        firstActivation();
    }
    devMeasAngle();
    // Read here and not in the refresh methods, which also run on measurement events and would
    // overwrite an entry in progress.
    value(REFLECTOR_HEIGHT) = mlnMeasRead(MLNMEAS_REFLECTOR, VALUE_CURRENT);
    refreshMeasured();
}

// The two arrays are read in parallel and must keep the same order: index 3 pairs EASTING_MEASURED
// with 81. Without a current distance all six values become INVALID_DOUBLE, so no figures of an
// earlier one stay behind.
void MlnMeasBaseDlgC::refreshMeasured()
{
    const std::int16_t offsets[] = {SLOPE_MEASURED,   HORIZONTAL_MEASURED, HEIGHT_DIFF_MEASURED,
                                    EASTING_MEASURED, NORTHING_MEASURED,   HEIGHT_MEASURED};
    const unsigned short ids[] = {31, 32, 33, 81, 82, 83};
    const bool current = mlnMeasDistanceCurrent();
    for (int i = 0; i < 6; ++i)
        value(offsets[i]) = current ? mlnMeasRead(ids[i], VALUE_LAST_MEASUREMENT) : INVALID_DOUBLE;
    refreshLive();
}

// The angles are read at any time, the other six values only while a distance is current.
void MlnMeasBaseDlgC::refreshLive()
{
    value(HZ) = mlnMeasRead(21, VALUE_CURRENT);
    value(V) = mlnMeasRead(22, VALUE_CURRENT);
    const std::int16_t offsets[] = {SLOPE_CURRENT,   HORIZONTAL_CURRENT, HEIGHT_DIFF_CURRENT,
                                    EASTING_CURRENT, NORTHING_CURRENT,   HEIGHT_CURRENT};
    const unsigned short ids[] = {31, 32, 33, 81, 82, 83};
    const bool current = mlnMeasDistanceCurrent();
    for (int i = 0; i < 6; ++i)
        value(offsets[i]) = current ? mlnMeasRead(ids[i], VALUE_CURRENT) : INVALID_DOUBLE;
}

// A key goes down the handler chain first, and onKey acts only if no command came back. A command
// without a target gets this dialog as its target before filterCommand, which tells the sender by
// that target. Measurement events just refresh the values and end in a NopCmdC.
void MlnMeasBaseDlgC::handleEvent(EventC* event, CommandC*& command)
{
    const std::int32_t type = event != nullptr ? event->getType() : UI_EVENT_NONE;
    if (type == UI_EVENT_MEASUREMENT)
    {
        // In tracking the measured values are new with every line too;
        // refreshMeasured reads the live ones after them.
        if (edmTracking())
            refreshMeasured();
        else
            refreshLive();
        delete command;
        command = new NopCmdC();
        return;
    }
    if (type != UI_EVENT_KEY)
    {
        UserDialogAdgC::handleEvent(event, command);
        return;
    }
    if (EventHandlerC* next = getNextHandler())
        next->handleEvent(event, command);
    onKey(event, command);
    if (command != nullptr && command->getTarget() == nullptr)
        command->setTarget(this);
    filterCommand(command);
}

// Asks before Escape gives up the tie. Answer 0 keeps the dialog: the command becomes a NopCmdC
// and the result is true. Any other answer gives false with the command still null, leaving Escape
// to the caller.
bool MlnMeasBaseDlgC::keepTieOnEscape(EventC* event, CommandC*& command)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    if (key == nullptr || key->getKeyCode() != KEY_ESC || command != nullptr)
        return false;
    int answer = 0;
    {
        SureToTerminateDlgC box;
        answer = box.run();
    }
    if (answer != 0)
        return false;
    command = new NopCmdC();
    command->setTarget(this);
    return true;
}

void MlnMeasBaseDlgC::onKey(EventC* event, CommandC*& command)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    if (key == nullptr || command != nullptr)
        return;
    switch (key->getKeyCode())
    {
    case KEY_USER1:
    case KEY_USER2:
    {
        UserKeyFunctionsIC* functions = UserKeyFunctionsIC::instance();
        // Without the service or with function 0, the key switches the EDM target mode instead.
        const std::int32_t function = functions != nullptr ? functions->getUserKeyFunction(key->getKeyCode()) : 0;
        if (functions != nullptr && function != 0)
        {
            functions->runQuickFunction(function, MLNMEAS_CODE, command);
            return;
        }
        toggleEdmTargetMode(MLNMEAS_CODE, true, false);
        command = new NopCmdC();
        refreshMeasured();
        return;
    }
    case KEY_TRIGGER_2:
        measureOnly(command);
        return;
    case KEY_TRIGGER_1:
        measureAndTake(command);
        if (command == nullptr)
            command = new NopCmdC();
        return;
    case KEY_SYSTEM:
    {
        auto* open = new DlgCmdC();
        open->setOperation(new FncDlgC(MLNMEAS_CODE, MLNMEAS_CODE, MLNMEAS_FNC_CODING_SUB_ID), DLG_OP_OPEN);
        command = open;
        return;
    }
    default:
        return;
    }
}

// Turns user commands of the fields and softkeys into actions; other kinds go to the base class.
// The sender is read before the command is deleted, and no user command leaves this method: each
// is replaced or cleared.
void MlnMeasBaseDlgC::filterCommand(CommandC*& command)
{
    if (command == nullptr || command->getKind() != CMD_KIND_USER)
    {
        UserDialogAdgC::filterCommand(command);
        return;
    }
    EventHandlerC* from = command->getTarget();
    if (from == m_idFields[0] || from == m_idFields[1])
    {
        delete command;
        command = new NopCmdC();
        checkDoublePointId(from == m_idFields[0] ? m_firstId : m_secondId, 0, true, true);
        return;
    }
    if (from == m_reflectorHeightField)
    {
        delete command;
        command = new NopCmdC();
        // The field is bound to this value, so the entry is already in it; the next activation
        // reads it back from the device.
        devSetSysValue(MLNMEAS_REFLECTOR, value(REFLECTOR_HEIGHT), false);
        return;
    }
    if (from != m_softkeys)
    {
        delete command;
        command = nullptr;
        return;
    }
    // The softkeys were added as id(key), so taking off the dialog id gives the offset back, and
    // the same cases serve all four dialogs.
    const std::int16_t offset = static_cast<std::int16_t>(m_softkeys->getPressedSoftkey() - getId());
    delete command;
    command = nullptr;
    switch (offset)
    {
    case KEY_DIST:
        measureOnly(command);
        break;
    case KEY_ALL:
        measureAndTake(command);
        break;
    case KEY_BACK:
        back(command);
        break;
    case KEY_SEARCH:
        searchPoint(command, false, false);
        break;
    case KEY_SEARCH_TAKEN:
        searchPoint(command, true, false);
        break;
    case KEY_SEARCH_ALL:
        searchPoint(command, false, true);
        break;
    case KEY_EDM:
    {
        SettingsServicesIC* settings = SettingsServicesIC::instance();
        command = startOrNotAvailable(settings != nullptr ? settings->createEdmSetupAppl(MLNMEAS_CODE, 0) : nullptr,
                                      id(KEY_EDM));
        break;
    }
    case KEY_TAKE:
        takeCurrent(command);
        break;
    default:
        break;
    }
}

// The result of the measurement is not needed here, since refreshMeasured checks for a current
// distance itself. No point is taken; takeCurrent can use this distance afterwards.
void MlnMeasBaseDlgC::measureOnly(CommandC*& command)
{
    delete command;
    command = new NopCmdC();
    runDistanceMeasurement(MLNMEAS_CODE);
    refreshMeasured();
}

void MlnMeasBaseDlgC::measureAndTake(CommandC*& command)
{
    takePoint(command, true);
}

void MlnMeasBaseDlgC::takeCurrent(CommandC*& command)
{
    takePoint(command, false);
}

// The order matters. The id is checked first, so an unusable one costs no measurement; the values
// are then read and recorded before the next measuring dialog is created, because its constructor
// clears the distance. Each way out leaves a command, a NopCmdC where the dialog stays.
void MlnMeasBaseDlgC::takePoint(CommandC*& command, bool measure)
{
    delete command;
    command = nullptr;
    const int which = whichPoint();
    FixStringT& pointId = which == 1 ? m_firstId : m_secondId;
    bool ready = checkPointIdUsable(pointId, true);
    if (ready && measure)
    {
        ready = runDistanceMeasurement(MLNMEAS_CODE) != 0;
    }
    else if (ready && !mlnMeasDistanceCurrent())
    {
        ErrNoDistanceDlgC box;
        box.run();
        ready = false;
    }
    if (!ready || m_calc == nullptr)
    {
        refreshMeasured();
        command = new NopCmdC();
        return;
    }
    const double easting = mlnMeasRead(81, VALUE_LAST_MEASUREMENT);
    const double northing = mlnMeasRead(82, VALUE_LAST_MEASUREMENT);
    double height = mlnMeasRead(83, VALUE_LAST_MEASUREMENT);
    const double heightDifference = mlnMeasRead(33, VALUE_LAST_MEASUREMENT);
    bool relative = false;
    std::int32_t stationRef = -1;
    std::uint8_t stationRefType = 0;
    if (height == INVALID_DOUBLE)
    {
        // No station height: the height difference from this station.
        const FSRecordRefT station = getLastStationRef(nullptr);
        // A height difference of 1.250 m, for example, becomes height 1.250 with relative set. Two
        // such heights compare only from one station, so its reference goes along for setPoint to
        // check.
        relative = true;
        height = heightDifference;
        stationRef = station.key;
        stationRefType = station.type;
    }
    const bool usable =
        m_calc->setPoint(which, pointId, easting, northing, height, relative, stationRef, stationRefType);
    // The calls below get a copy, so they cannot change the id shown in the field.
    FixStringT recorded = pointId;
    {
        Status324GuardT guard;
        guard.start();
        recordMeasurement(MLNMEAS_CODE, 0, false, recorded, nullptr, true, true);
        guard.end();
    }
    if (which == 1)
    {
        if (isPolygonal())
            setPointIdText(recorded, 0);
        else
            checkDoublePointId(recorded, 0, true, false);
        replaceBy(isPolygonal() ? static_cast<DialogAdgC*>(new MlnMeasPolygonal2DlgC(m_application))
                                : static_cast<DialogAdgC*>(new MlnMeasRadial2DlgC(m_application)),
                  command);
        return;
    }
    if (!usable)
    {
        // The measurement stays recorded; the point is of another kind.
        NoComputationPossibleDlgC box;
        box.run();
        refreshMeasured();
        command = new NopCmdC();
        return;
    }
    setPointIdText(recorded, 0);
    replaceBy(isPolygonal() ? static_cast<DialogAdgC*>(new MlnPolyResultDlgC(m_application))
                            : static_cast<DialogAdgC*>(new MlnRadialResultDlgC(m_application)),
              command);
}

// Only the dialog changes; the points in m_calc stay until setPoint overwrites them.
void MlnMeasBaseDlgC::back(CommandC*& command)
{
    DialogAdgC* previous = nullptr;
    if (whichPoint() == 1)
        previous = new MlnSelectDlgC(m_application);
    else if (isPolygonal())
        previous = new MlnMeasPolygonal1DlgC(m_application);
    else
        previous = new MlnMeasRadial1DlgC(m_application);
    replaceBy(previous, command);
}

// Searches for the id in the field, or for * when all points are wanted. The flag set at the end
// makes MlnApplC::resumeParked fetch the found point; without it the result would be ignored.
void MlnMeasBaseDlgC::searchPoint(CommandC*& command, bool taken, bool allPoints)
{
    if (m_calc == nullptr)
        return;
    FixStringT text;
    if (allPoints)
        text.assignNarrow("*");
    else
        text.assign(whichPoint() == 1 ? m_firstId : m_secondId);
    m_calc->startSearch(command, text, MLNMEAS_CODE, true, MLNMEAS_SEARCH_FILTER, taken, false);
    m_calc->m_searchPending = true;
}

// Deletes the command it is given, which may be null, and puts the replacing one in its place.
void MlnMeasBaseDlgC::replaceBy(DialogAdgC* dialog, CommandC*& command)
{
    delete command;
    auto* replace = new DlgCmdC();
    replace->setOperation(dialog, DLG_OP_REPLACE);
    command = replace;
}
