/*
 * Turns the keys, measurement events and commands of a road dialog into instrument actions, point
 * searches and job records. An event goes through the adgets first, then to onKey or
 * onMeasurementEvent, and the resulting command passes filterCommand, which hands user commands to
 * onCommand. The command travels by reference: null means nobody has answered yet, and a method
 * that replaces one deletes the old one first. The measured values and the target are members
 * shared by reading, searching and recording, with INVALID_DOUBLE for a missing value. A search
 * only starts here; takeFoundPoint fetches its result later.
 */
#include "app/programs/roads/road3d/CommonBaseDlg.h"

#include "app/framework/AdgetC.h"
#include "app/framework/ApplCmdC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/SettingsServicesIC.h"
#include "app/menus/EdmTargetToggle.h"
#include "app/menus/MenuSupport.h"
#include "app/menus/QuickFunctions.h"
#include "app/programs/roads/road3d/Road3DApplC.h"
#include "app/programs/roads/road3d/Road3DDataC.h"
#include "app/programs/roads/road3d/Road3DEditorSupport.h"
#include "app/programs/roads/road3d/Road3DNoDistDlgC.h"
#include "app/programs/roads/road3d/Road3DOnlyPosValuesDlgC.h"
#include "app/services/JobRecording.h"
#include "app/services/MeasuredValues.h"
#include "app/services/MeasurementWrappers.h"
#include "app/services/PointIds.h"
#include "app/services/PointRecords.h"
#include "app/storage/FSWriteTransactionC.h"
#include "platform/CoreTypes.h"

namespace
{
constexpr std::uint8_t R3DBASE_CODE = Road3DDataC::PROGRAM_CODE;
constexpr unsigned short R3DBASE_DISTANCE_AVAILABLE = 160;
constexpr unsigned short R3DBASE_DISTANCE_TRACKING = 167;
// Points with coordinates.
constexpr std::int32_t R3DBASE_SEARCH_FILTER = 2;

// Both values start as INVALID_DOUBLE, so a read that fills nothing cannot pass for a measured
// number. Of the two, only the second is handed back.
double r3dBaseRead(unsigned short id)
{
    double display = INVALID_DOUBLE;
    double value = INVALID_DOUBLE;
    getSysValueOrInvalid(id, VALUE_CURRENT, display, value);
    return value;
}

// The fallback 0 counts as no distance, so nothing is read or recorded on the strength of a
// missing status.
bool r3dBaseDistanceAvailable()
{
    return devGetStatusOr(R3DBASE_DISTANCE_AVAILABLE, 0) == 1;
}

// Here the fallback 0 counts as tracking off, the case in which the callers clear the distance.
bool r3dBaseTrackingOff()
{
    return devGetStatusOr(R3DBASE_DISTANCE_TRACKING, 0) == 0;
}
} // namespace

// The program link stays null until setApplication; getData, getWorkingPoint and onEscape allow
// for that.
CommonBaseDlg::CommonBaseDlg(std::int16_t dialogId)
    : UserDialogAdgC(dialogId), m_searchRunning(0), m_measureDialogOpen(0), m_slopeDistance(INVALID_DOUBLE),
      m_horizontalDistance(INVALID_DOUBLE), m_heightDifference(INVALID_DOUBLE), m_targetEasting(INVALID_DOUBLE),
      m_targetNorthing(INVALID_DOUBLE), m_targetHeight(INVALID_DOUBLE), m_verticalAngle(INVALID_DOUBLE),
      m_horizontalAngle(INVALID_DOUBLE), m_application(nullptr)
{
}

CommonBaseDlg::~CommonBaseDlg()
{
    // With tracking on, the running measurement is left alone when the dialog goes.
    if (r3dBaseTrackingOff())
        devMeasDist(static_cast<TMC_MEASURE_PRG>(3), true);
}

Road3DDataC* CommonBaseDlg::getData() const
{
    return m_application != nullptr ? &m_application->getData() : nullptr;
}

void CommonBaseDlg::answerNop(CommandC*& command)
{
    if (command == nullptr)
        command = new NopCmdC();
}

std::int16_t CommonBaseDlg::offsetOf(const CommandC* command) const
{
    // The cast also yields null for a target that is no adget, such as a dialog-independent
    // handler, and the answer is then -1. A command from adget 12583 in dialog 12580 gives 3.
    const auto* from = command != nullptr ? dynamic_cast<const AdgetC*>(command->getTarget()) : nullptr;
    return from != nullptr ? static_cast<std::int16_t>(from->getId() - getId()) : -1;
}

RoadPointC* CommonBaseDlg::getWorkingPoint() const
{
    Road3DDataC* data = getData();
    return data != nullptr ? &data->getWorkingPoint() : nullptr;
}

bool CommonBaseDlg::refuseNegative(double& value, std::int16_t offset)
{
    // An unset value is not refused, and neither is 0.0. A value of -0.5 brings the box, becomes
    // INVALID_DOUBLE and returns true.
    if (!road3dedit::isSet(value) || value >= 0.0)
        return false;
    {
        Road3DOnlyPosValuesDlgC box;
        box.run();
    }
    value = INVALID_DOUBLE;
    road3dedit::focusField(*this, static_cast<std::int16_t>(getId() + offset));
    return true;
}

void CommonBaseDlg::replaceWithNop(CommandC*& command)
{
    // The old command must be heap-allocated and have no other owner; null is fine, as deleting it
    // does nothing.
    delete command;
    command = new NopCmdC();
}

void CommonBaseDlg::activate()
{
    devMeasAngle();
    UserDialogAdgC::activate();
}

void CommonBaseDlg::handleEvent(EventC* event, CommandC*& command)
{
    dispatchEvent(event, command);
}

void CommonBaseDlg::filterCommand(CommandC*& command)
{
    if (command != nullptr && command->getKind() == CMD_KIND_USER)
        onCommand(command);
    else
        UserDialogAdgC::filterCommand(command);
}

void CommonBaseDlg::onCommand(CommandC*& command)
{
    // Calls the parent's filterCommand, not this class's own: that one would send a user command
    // straight back here without end.
    UserDialogAdgC::filterCommand(command);
}

void CommonBaseDlg::dispatchKeyEvent(EventC* event, CommandC*& command)
{
    if (event == nullptr || event->getType() != UI_EVENT_KEY)
    {
        UserDialogAdgC::handleEvent(event, command);
        return;
    }
    dispatchEvent(event, command);
}

void CommonBaseDlg::dispatchEvent(EventC* event, CommandC*& command)
{
    // A missing event counts as UI_EVENT_NONE and so takes the plain dialog route below.
    const std::int32_t type = event != nullptr ? event->getType() : UI_EVENT_NONE;
    if (type != UI_EVENT_KEY && type != UI_EVENT_MEASUREMENT)
    {
        UserDialogAdgC::handleEvent(event, command);
        return;
    }
    // The adgets come first, so a field can use up a key; onKey then finds a command already set
    // and leaves it alone.
    if (EventHandlerC* next = getNextHandler())
        next->handleEvent(event, command);
    if (type == UI_EVENT_KEY)
        onKey(event, command);
    else
        onMeasurementEvent(event, command);
    // The target has to be set before the filter runs, because command handlers choose their
    // action by it.
    if (command != nullptr && command->getTarget() == nullptr)
        command->setTarget(this);
    filterCommand(command);
}

void CommonBaseDlg::startPointSearch(CommandC*& command, std::int32_t mode, bool wildcard)
{
    delete command;
    command = new ApplCmdC();
    // While a distance is available, readMeasuredValues overwrites the target, so an old one would
    // replace the coordinates of the point found. A tracking measurement is not cleared.
    if (r3dBaseTrackingOff())
        clearDistanceMeasurement();
    // The search works on a copy, so the wildcard does not replace the dialog's own point id.
    FixStringT id = m_pointId;
    if (wildcard)
        id.assignNarrow("*");
    Road3DDataC* data = getData();
    if (data == nullptr)
    {
        // The flag below stays unset on this path, so no dialog waits for a result that will not
        // come.
        replaceWithNop(command);
        return;
    }
    data->getLookup().startSearch(command, id, R3DBASE_CODE, true, R3DBASE_SEARCH_FILTER, mode == 1, false);
    // Stays set until the dialog resumes and fetches the result; the fetching code resets it.
    m_searchRunning = 1;
}

void CommonBaseDlg::searchAllPoints(CommandC*& command)
{
    startPointSearch(command, 0, true);
}

void CommonBaseDlg::searchPoint(CommandC*& command)
{
    startPointSearch(command, 0, false);
}

void CommonBaseDlg::searchPointMode1(CommandC*& command)
{
    startPointSearch(command, 1, false);
}

bool CommonBaseDlg::takeFoundPoint(FixStringT& pointId, double& northing, double& easting, double* height)
{
    // The outputs are made invalid first, so a false return leaves no coordinates of an earlier
    // point behind. The point id changes only once a record has been read.
    northing = INVALID_DOUBLE;
    easting = INVALID_DOUBLE;
    if (height != nullptr)
        *height = INVALID_DOUBLE;
    Road3DDataC* data = getData();
    if (data == nullptr)
        return false;
    FixStringT found;
    data->getLookup().takeResult(&found);
    const FSRecordRefT ref = data->getLookup().readFoundPoint();
    if (!ref.isValid())
        return false;
    char id[POINT_ID_BUFFER_SIZE] = {};
    double e = INVALID_DOUBLE;
    double n = INVALID_DOUBLE;
    double h = INVALID_DOUBLE;
    if (!readPointRecord(ref, id, &e, &n, &h, nullptr, nullptr, nullptr, false))
        return false;
    // The id comes from the record, since the search may have run with a wildcard.
    pointId.assignNarrow(id);
    easting = e;
    northing = n;
    if (height != nullptr)
        *height = h;
    // The height does not count: a point with plan coordinates only returns true with its height
    // INVALID_DOUBLE.
    return easting < INVALID_DOUBLE && northing < INVALID_DOUBLE;
}

void CommonBaseDlg::readMeasuredValues()
{
    // The angles are read with or without a distance; the target changes only when there is one.
    m_verticalAngle = r3dBaseRead(22);
    m_horizontalAngle = r3dBaseRead(21);
    if (r3dBaseDistanceAvailable())
    {
        m_slopeDistance = r3dBaseRead(31);
        m_horizontalDistance = r3dBaseRead(32);
        m_heightDifference = r3dBaseRead(33);
        m_targetEasting = r3dBaseRead(81);
        m_targetNorthing = r3dBaseRead(82);
        m_targetHeight = r3dBaseRead(83);
        return;
    }
    // The target keeps a point taken from the job.
    m_slopeDistance = INVALID_DOUBLE;
    m_horizontalDistance = INVALID_DOUBLE;
    m_heightDifference = INVALID_DOUBLE;
}

void CommonBaseDlg::takeNextFreePointId()
{
    setNextFreePointId(m_pointId, 0, false);
}

void CommonBaseDlg::clearTarget()
{
    devMeasDist(static_cast<TMC_MEASURE_PRG>(3), true);
    dropTarget();
}

void CommonBaseDlg::dropTarget()
{
    // As the instrument keeps its distance, the next readMeasuredValues fills these again while
    // one is available.
    m_targetEasting = INVALID_DOUBLE;
    m_targetNorthing = INVALID_DOUBLE;
    m_targetHeight = INVALID_DOUBLE;
}

void CommonBaseDlg::measureDistance(CommandC*& command)
{
    runDistanceMeasurement(R3DBASE_CODE);
    // Read whatever the measurement returned, so after a failure the members show the instrument's
    // present state and not the previous distance.
    readMeasuredValues();
    replaceWithNop(command);
}

bool CommonBaseDlg::recordMeasuredPoint()
{
    // The recording moves the id on: the point keeps the id it was
    // recorded under.
    const FixStringT recorded = m_pointId;
    m_recordFailed = !recordMeasurement(R3DBASE_CODE, Road3DDataC::APP_SUB_ID, false, m_pointId, nullptr, true, true);
    // A point whose record the job refused is not handed on (the editor
    // would take it as measured): the measurement stays for another try.
    Road3DDataC* data = m_recordFailed ? nullptr : getData();
    if (data != nullptr)
    {
        // X takes the easting and Y the northing.
        RoadPoint3DC& measured = data->getMeasuredPoint();
        measured.setName(recorded);
        measured.setX(m_targetEasting);
        measured.setY(m_targetNorthing);
        measured.setHeight(m_targetHeight);
        // The measuring dialogs read this mark after recordPoint to decide whether a result has to
        // be stored with the point.
        data->setPointMeasured(1);
    }
    // After a successful record the id is already the next one, so this checks the id of the
    // coming point.
    checkDoublePointId(m_pointId, 0, true, false);
    // A distance whose record the job refused stays for the next try: it
    // goes only with the commit of the key's records (the result and the
    // design point may still fail it), at once outside a transaction.
    if (!m_recordFailed && r3dBaseTrackingOff())
        FSWriteTransactionC::afterCommit([] { clearDistanceMeasurement(); });
    return !m_recordFailed;
}

void CommonBaseDlg::recordPoint(CommandC*& command)
{
    // Done first, so the early return below also leaves a valid command.
    replaceWithNop(command);
    // The flag tells whether this key press recorded a point: one left
    // from an earlier record must not pass for it when the key stops.
    if (Road3DDataC* data = getData())
        data->setPointMeasured(0);
    if (checkCompensatorInRange(true) == 0)
        return;
    autoSwitchEdmToPrism(false);
    if (r3dBaseDistanceAvailable())
    {
        // Fetches the values again, so the target stored is the one that belongs to the distance
        // now available.
        readMeasuredValues();
        recordMeasuredPoint();
    }
    else
    {
        devBeepAlarm();
        Road3DNoDistDlgC box;
        box.run();
    }
    // Once the distance has been cleared, this makes the distance members invalid while the target
    // keeps the recorded point.
    readMeasuredValues();
}

void CommonBaseDlg::measureAndRecord(CommandC*& command)
{
    replaceWithNop(command);
    // Only 1 counts as a measurement; any other result records nothing and resets the measured
    // mark, so an older point does not pass for a new one.
    if (runDistanceMeasurement(R3DBASE_CODE) == 1)
    {
        readMeasuredValues();
        recordMeasuredPoint();
    }
    else if (Road3DDataC* data = getData())
        data->setPointMeasured(0);
    readMeasuredValues();
}

void CommonBaseDlg::openEdmSettings(CommandC*& command)
{
    // The pointer dangles until the assignment at the end, so nothing in between may use it.
    delete command;
    SettingsServicesIC* settings = SettingsServicesIC::instance();
    command = startOrNotAvailable(settings != nullptr ? settings->createEdmSetupAppl(R3DBASE_CODE, 0) : nullptr, 0);
}

void CommonBaseDlg::onEscape(CommandC*& command)
{
    // A key that an adget has already answered does not close the dialog.
    if (command != nullptr || m_application == nullptr)
        return;
    auto* replace = new DlgCmdC();
    replace->setOperation(m_application->makeSetupDialog(), DLG_OP_REPLACE);
    replace->setExecutor(m_application);
    command = replace;
}

void CommonBaseDlg::onUserKey(std::int32_t keyCode, CommandC*& command)
{
    const std::int32_t function = getUserKeyFunction(keyCode);
    // A key without a function toggles the EDM target mode instead. Only that path needs the
    // NopCmdC, as runQuickFunction is given the command itself.
    if (function != 0)
    {
        runQuickFunction(function, R3DBASE_CODE, command);
        return;
    }
    toggleEdmTargetMode(R3DBASE_CODE, true, false);
    replaceWithNop(command);
}

void CommonBaseDlg::onMeasurementEvent(EventC*, CommandC*& command)
{
    readMeasuredValues();
    // Keeps a command an adget produced and fills only an empty one.
    answerNop(command);
}

void CommonBaseDlg::onKey(EventC* event, CommandC*& command)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    // Every other key leaves the command null, which tells a derived onKey that it may still
    // handle it.
    if (key != nullptr && command == nullptr && key->getKeyCode() == KEY_ESC)
        onEscape(command);
}
