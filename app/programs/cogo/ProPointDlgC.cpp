/*
 * Collects one point for the projection, the dialog id deciding whether it becomes base point 1,
 * base point 2 or the point to project. Coordinates are typed, measured or handed in through
 * setCoordinates, and all three ways meet in the same members, which the fields edit directly. The
 * flag m_measuredHere travels with them and tells accept whether a measurement has to be recorded
 * for the point. accept passes id and coordinates to the run's projection data and replaces the
 * dialog by the next step; when something is refused, the dialog stays open with its values.
 */
#include "app/programs/cogo/ProPointDlgC.h"

#include "app/adgets/CoordinateAdgC.h"
#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/PointNoAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/EventC.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/UserKeyFunctionsIC.h"
#include "app/menus/EdmTargetToggle.h"
#include "app/menus/FncDlgC.h"
#include "app/services/MeasuringDlgSupport.h"
#include "app/programs/cogo/ProApplC.h"
#include "app/programs/cogo/ProResCoordDlgC.h"
#include "app/programs/cogo/ProSelectDlgC.h"
#include "app/services/ErrPtDataInvDlgC.h"
#include "app/services/JobRecordQueries.h"
#include "app/services/JobRecording.h"
#include "app/services/MeasuredValues.h"
#include "app/services/MeasurementWrappers.h"
#include "app/services/NoComputationPossibleDlgC.h"
#include "app/services/PointIds.h"
#include "platform/CoreTypes.h"

namespace
{
constexpr unsigned short PROPOINT_DISTANCE_CURRENT = 160;
constexpr unsigned short PROPOINT_HEIGHT_DIFFERENCE = 33;
constexpr std::uint8_t PROPOINT_FNC_SUB_ID = 48;
// The point search's item filter 61.
constexpr std::int32_t PROPOINT_SEARCH_FILTER = 2;

double proPointRead(unsigned short id)
{
    double display = INVALID_DOUBLE;
    double value = INVALID_DOUBLE;
    getSysValueOrInvalid(id, VALUE_LAST_MEASUREMENT, display, value);
    return value;
}

// Status 1 alone counts as current. With any other value, the default 0 included, readMeasured
// blanks the coordinates instead of taking those of an older distance.
bool proPointDistanceCurrent()
{
    return devGetStatusOr(PROPOINT_DISTANCE_CURRENT, 0) == 1;
}
} // namespace

ProPointDlgC::ProPointDlgC(std::int16_t dialogId)
    : UserDialogAdgC(dialogId), m_data(nullptr), m_command(CMD_KIND_USER, 0), m_north(INVALID_DOUBLE),
      m_east(INVALID_DOUBLE), m_height(INVALID_DOUBLE), m_measuredHere(false),
      m_firstActivation(true)
{
    // Without a running application m_data stays null; activate, search and accept test for that
    // before they use it.
    if (ProApplC* application = ProApplC::current())
        m_data = &application->getData();
    // The fields work on the dialog's members by address, so the destructor deletes them while the
    // members still exist. They share m_command with the softkeys, which leaves the command's
    // target as the way to tell the senders apart in filterCommand.
    m_idField = new PointNoAdgC(id(POINT_ID), &m_pointId, &m_command);
    m_northField = new CoordinateAdgC(id(NORTH), &m_north, &m_command, 0, INVALID_DOUBLE);
    m_eastField = new CoordinateAdgC(id(EAST), &m_east, &m_command, 0, INVALID_DOUBLE);
    m_heightField = new DistanceAdgC(id(HEIGHT), &m_height, &m_command, 0, INVALID_DOUBLE);
    m_softkeys = new SoftkeysAdgC(id(SOFTKEY_BAR));
    // The loop needs the key offsets to be consecutive: for dialog 22020 it adds the softkeys
    // 22026 to 22029.
    for (std::int16_t key = KEY_SEARCH_ENTRY; key <= KEY_ACCEPT; ++key)
        m_softkeys->addSoftkey(id(key), &m_command);
}

ProPointDlgC::~ProPointDlgC()
{
    // The widgets point at the adgets: they go first.
    hide();
    delete m_softkeys;
    delete m_heightField;
    delete m_eastField;
    delete m_northField;
    delete m_idField;
}

std::int32_t ProPointDlgC::kind() const
{
    // Any id but the two base points counts as the point to project, so an unexpected id ends in
    // the default branch.
    switch (getId())
    {
    case BASE_POINT_1:
        return PROJECTION_BASE_POINT_1;
    case BASE_POINT_2:
        return PROJECTION_BASE_POINT_2;
    default:
        return PROJECTION_POINT;
    }
}

bool ProPointDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && m_idField->isUsable() && m_northField->isUsable() &&
           m_eastField->isUsable() && m_heightField->isUsable() && m_softkeys->isUsable() && getKind() == KIND;
}

void ProPointDlgC::activate()
{
    // Once when the dialog opens: after a box it shows the values it had.
    if (!m_firstActivation)
        return;
    m_firstActivation = false;
    m_north = INVALID_DOUBLE;
    m_east = INVALID_DOUBLE;
    m_height = INVALID_DOUBLE;
    m_measuredHere = false;
    setNextFreePointId(m_pointId, 0, false);
    // A new point to project gets a result that can be stored again.
    if (getId() == PROJECT_POINT && m_data != nullptr)
        m_data->setResultRecorded(false);
}

// Coordinates set from outside drop the measured flag, otherwise accept would record the last
// measurement for a point it does not belong to. measure also uses this to blank the fields.
void ProPointDlgC::setCoordinates(double north, double east, double height)
{
    m_north = north;
    m_east = east;
    m_height = height;
    m_measuredHere = false;
}

void ProPointDlgC::readMeasured()
{
    // The status is read once so that coordinates and flag agree: either all three are read and
    // the flag is set, or all three are blanked and it is cleared.
    const bool current = proPointDistanceCurrent();
    m_east = current ? proPointRead(81) : INVALID_DOUBLE;
    m_north = current ? proPointRead(82) : INVALID_DOUBLE;
    m_height = current ? proPointRead(83) : INVALID_DOUBLE;
    m_measuredHere = current;
}

void ProPointDlgC::handleEvent(EventC* event, CommandC*& command)
{
    const MeasuringEventT what = measuringEventOf(*this, event, command);
    if (what == MEASURING_MEASUREMENT)
    {
        // In tracking the fields follow every measured distance.
        if (edmTracking())
            readMeasured();
        // The dialog's own inert answer goes up in place of the field's.
        delete command;
        command = nullptr;
    }
    else if (what != MEASURING_DONE)
    {
        onKey(event, command);
    }
    measuringFinish(*this, what, command);
}

void ProPointDlgC::onKey(EventC* event, CommandC*& command)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    // A command that is already set means the key has been answered. Two of the branches below
    // assign command without deleting it, so going on would lose that answer and leak it.
    if (key == nullptr || command != nullptr)
        return;
    switch (key->getKeyCode())
    {
    case KEY_USER1:
    case KEY_USER2:
    {
        UserKeyFunctionsIC* functions = UserKeyFunctionsIC::instance();
        // A user key with no function assigned (0), or without the service, falls through to
        // toggling the EDM target mode. The fields are then read again, which blanks them when no
        // distance is current any more.
        const std::int32_t function = functions != nullptr ? functions->getUserKeyFunction(key->getKeyCode()) : 0;
        if (functions != nullptr && function != 0)
        {
            functions->runQuickFunction(function, MEASURE_CODE, command);
            return;
        }
        toggleEdmTargetMode(MEASURE_CODE, true, false);
        command = new NopCmdC();
        readMeasured();
        return;
    }
    case KEY_TRIGGER_2:
        measure(command);
        return;
    case KEY_SYSTEM:
    {
        // The functions dialog is opened, not put in place of this one, so the values entered so
        // far are still here afterwards.
        auto* open = new DlgCmdC();
        open->setOperation(new FncDlgC(ProDataC::PROGRAM_CODE, ProDataC::PROGRAM_CODE, PROPOINT_FNC_SUB_ID),
                           DLG_OP_OPEN);
        command = open;
        return;
    }
    default:
        return;
    }
}

void ProPointDlgC::filterCommand(CommandC*& command)
{
    if (command == nullptr || command->getKind() != CMD_KIND_USER)
    {
        UserDialogAdgC::filterCommand(command);
        return;
    }
    // The target has to be taken before the command is deleted; from here on it is used for
    // comparison only.
    EventHandlerC* from = command->getTarget();
    delete command;
    command = nullptr;
    if (from == m_idField)
    {
        command = new NopCmdC();
        checkDoublePointId(m_pointId, 0, true, true);
        return;
    }
    if (from == m_northField || from == m_eastField || from == m_heightField)
    {
        // Typed over: the coordinates no longer are the measured ones.
        m_measuredHere = false;
        command = new NopCmdC();
        return;
    }
    if (from != m_softkeys)
        return;
    // Softkeys report their full id. In dialog 22030 the pressed key 22038 gives 8, which is
    // KEY_MEASURE.
    switch (m_softkeys->getPressedSoftkey() - getId())
    {
    case KEY_SEARCH_ENTRY:
        search(command, true);
        break;
    case KEY_SEARCH:
        search(command, false);
        break;
    case KEY_MEASURE:
        measure(command);
        break;
    case KEY_ACCEPT:
        accept(command);
        break;
    default:
        break;
    }
}

void ProPointDlgC::measure(CommandC*& command)
{
    // Callers may come with a null or a pending command; both end as the NopCmdC, whatever the
    // measurement brings.
    delete command;
    command = new NopCmdC();
    // A failed or aborted measurement may leave the last distance current:
    // its point is not this one.
    if (runDistanceMeasurement(MEASURE_CODE) == 1)
        readMeasured();
    else
        setCoordinates(INVALID_DOUBLE, INVALID_DOUBLE, INVALID_DOUBLE);
}

void ProPointDlgC::search(CommandC*& command, bool entry)
{
    if (m_data == nullptr)
        return;
    // Entry mode opens the search on its coordinate entry.
    m_data->getLookup().startSearch(command, m_pointId, ProDataC::PROGRAM_CODE, true, PROPOINT_SEARCH_FILTER, entry,
                                    false);
    // Set once the search has been started, so the run's data show that a pick from the lookup is
    // still outstanding.
    m_data->setPickPending(true);
}

void ProPointDlgC::accept(CommandC*& command)
{
    delete command;
    command = new NopCmdC();
    if (m_data == nullptr)
        return;
    // Written as a negated less-than, the test refuses NaN as well as INVALID_DOUBLE. Northing and
    // easting are required, while a missing height is replaced below.
    if (!(m_north < INVALID_DOUBLE) || !(m_east < INVALID_DOUBLE))
    {
        ErrPtDataInvDlgC box;
        box.run();
        return;
    }
    double height = m_height;
    bool relative = false;
    FSRecordRefT station = FSRecordRefT::empty();
    if (!(height < INVALID_DOUBLE))
    {
        // No height: the last height difference, from the job's last station.
        height = proPointRead(PROPOINT_HEIGHT_DIFFERENCE);
        relative = true;
        // A height difference has a meaning only with the station it was measured from, so that
        // record's key and type go along. When no difference can be read either, height is still
        // invalid and setProjectionInput refuses the point.
        station = getLastStationRef(nullptr);
    }
    // The id must be in place first, because setProjectionInput stores the point's record under
    // it.
    switch (kind())
    {
    case PROJECTION_BASE_POINT_1:
        m_data->setBasePoint1Id(m_pointId);
        break;
    case PROJECTION_BASE_POINT_2:
        m_data->setBasePoint2Id(m_pointId);
        break;
    default:
        m_data->setProjectPointId(m_pointId);
        break;
    }
    if (!m_data->setProjectionInput(kind(), m_east, m_north, height, relative, station.key, station.type))
    {
        // Refused (no id, no height, or a height of another kind than base
        // point 1's): nothing taken, the dialog stays.
        ErrPtDataInvDlgC box;
        box.run();
        return;
    }
    // Only a distance measured here is the point's measurement; a typed or
    // found point is not measured again.
    FixStringT next = m_pointId;
    // Both branches work on the copy, so m_pointId still names the accepted point. Afterwards next
    // is the id to go on with, for example 101 after 100.
    if (m_measuredHere)
        recordMeasurement(ProDataC::PROGRAM_CODE, 0, false, next, nullptr, true, true);
    else
        incrementPointIdString(next, false);
    DialogAdgC* following = nullptr;
    switch (kind())
    {
    case PROJECTION_BASE_POINT_1:
        setPointIdText(next, 0);
        following = new ProPointDlgC(BASE_POINT_2);
        break;
    case PROJECTION_BASE_POINT_2:
        // Base points at 100.000/50.000 and 100.003/50.004 are 0.005 apart, less than
        // MIN_BASE_LENGTH, and end here: the dialog stays open for another base point 2. Only a
        // line that passes is marked as defined for this run.
        if (!m_data->checkBaseLine())
        {
            // Base point 2 stays recorded; its id moves on past it.
            if (m_measuredHere)
                m_pointId = next;
            // Without this, accepting the unchanged coordinates again would record the same
            // measurement a second time.
            m_measuredHere = false;
            NoComputationPossibleDlgC box;
            box.run();
            return;
        }
        setPointIdText(next, 0);
        m_data->setBaseLineDefined();
        following = new ProSelectDlgC(ProApplC::current());
        break;
    default:
        setPointIdText(next, 0);
        // Has to run before the result view is activated, since the view copies the stored results
        // at that moment.
        m_data->projectPointOnBaseLine();
        following = new ProResCoordDlgC();
        break;
    }
    delete command;
    auto* replace = new DlgCmdC();
    replace->setOperation(following, DLG_OP_REPLACE);
    command = replace;
}
