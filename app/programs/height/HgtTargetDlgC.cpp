/*
 * Runs one target of a height transfer: a point is searched, measured or recorded, and the station
 * height is computed from it. User input arrives through onEvent (keys, measurement events) and
 * onCommand (softkeys, committed fields), and both answer by replacing the command they were
 * given. The target's data lives in the shared model; activate copies it into the members that the
 * fields display. measureAll is the way forward: it checks the target, takes and records the
 * measurement, computes and replaces this dialog by the result dialog. Flags in the model carry
 * pending work from one step or dialog to the next.
 */
#include "app/programs/height/HgtTargetDlgC.h"

#include <cstdio>

#include "app/adgets/AngleAdgC.h"
#include "app/adgets/CoordinateAdgC.h"
#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/NumericAdgC.h"
#include "app/adgets/PointNoAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/framework/BusyStateGuardC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/EventC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/SettingsServicesIC.h"
#include "app/framework/UserKeyFunctionsIC.h"
#include "app/menus/EdmTargetToggle.h"
#include "app/menus/FncDlgC.h"
#include "app/menus/MenuSupport.h"
#include "app/services/MeasuringDlgSupport.h"
#include "app/programs/height/HgtApplC.h"
#include "app/programs/height/HgtCoordViewDlgC.h"
#include "app/programs/height/HgtFaceDlgC.h"
#include "app/programs/height/HgtFncInvalidDlgC.h"
#include "app/programs/height/HgtResultDlgC.h"
#include "app/programs/height/HgtStationDlgC.h"
#include "app/programs/height/HgtWarning1DlgC.h"
#include "app/programs/height/HgtWarning2DlgC.h"
#include "app/programs/station/FstInvHeightMsgBoxC.h"
#include "app/services/CurrentJob.h"
#include "app/services/ErrMeasFailedDlgC.h"
#include "app/services/MeasuredValues.h"
#include "app/services/MeasurementWrappers.h"
#include "app/services/PointIds.h"
#include "app/services/SureToTerminateDlgC.h"
#include "app/storage/FSItemIteratorC.h"
#include "app/storage/FSJobIteratorC.h"
#include "app/storage/FSTypes.h"

namespace
{
constexpr std::int32_t HGTTARGET_QUICK_EDM_TARGET = 0;
constexpr std::int32_t HGTTARGET_QUICK_HEIGHT_TRANSFER = 4;
constexpr std::uint8_t HGTTARGET_FNC_SUB_ID = 48;
constexpr std::int32_t HGTTARGET_FILTER_KIND = 0;
constexpr unsigned short HGTTARGET_REFLECTOR_HEIGHT = 87;
constexpr unsigned short HGTTARGET_FACE = 122;
constexpr unsigned short HGTTARGET_DISTANCE_SHOWN = 160;
constexpr unsigned short HGTTARGET_JOB = 913;
// The three distances in field order: horizontal, slope, height difference.
constexpr unsigned short HGTTARGET_DISTANCE_IDS[3] = {32, 31, 33};

// Folds a status other than 1 into INVALID_DOUBLE, so callers test one value and need no status.
double hgtTargetRead(unsigned short id, VALUE_RELATION relation)
{
    double display = INVALID_DOUBLE;
    double value = INVALID_DOUBLE;
    return getSysValueOrInvalid(id, relation, display, value) == 1 ? value : INVALID_DOUBLE;
}

// Marks a command as dealt with: the old one is destroyed, and the no-op keeps the caller's
// pointer non-null.
void hgtTargetNop(CommandC*& command)
{
    delete command;
    command = new NopCmdC();
}
} // namespace

HgtTargetDlgC::HgtTargetDlgC(HgtApplC& application)
    : CodingDlgC(DIALOG_ID, HgtApplC::PROGRAM_CODE, DIALOG_ID, false), m_app(application),
      m_model(application.getModel()), m_reflectorHeight(INVALID_DOUBLE), m_v(INVALID_DOUBLE), m_hz(INVALID_DOUBLE),
      m_easting(INVALID_DOUBLE), m_northing(INVALID_DOUBLE), m_height(INVALID_DOUBLE), m_number(1.0),
      m_firstActivation(true), m_awaitingFaceChange(false), m_guard(false),
      m_command(CMD_KIND_USER, static_cast<std::uint16_t>(DIALOG_ID))
{
    for (double& value : m_distances)
        value = INVALID_DOUBLE;
    m_pointField = new PointNoAdgC(POINT_FIELD, &m_pointId, &m_command);
    m_reflectorField = new DistanceAdgC(REFLECTOR_FIELD, &m_reflectorHeight, &m_command, 0, INVALID_DOUBLE);
    // Index 0 to 5 gives the ids 5051 to 5056, just below V_FIELD (5057).
    for (int i = 0; i < DISTANCES; ++i)
        m_distanceFields[i] = new DistanceAdgC(static_cast<std::int16_t>(FIRST_DISTANCE + i), &m_distances[i], nullptr,
                                               0, INVALID_DOUBLE);
    m_vField = new AngleAdgC(V_FIELD, &m_v, nullptr, 22);
    m_hzField = new AngleAdgC(HZ_FIELD, &m_hz, nullptr, 21);
    m_eastingField = new CoordinateAdgC(EASTING_FIELD, &m_easting, nullptr, 0, INVALID_DOUBLE);
    m_northingField = new CoordinateAdgC(NORTHING_FIELD, &m_northing, nullptr, 0, INVALID_DOUBLE);
    m_heightField = new DistanceAdgC(HEIGHT_FIELD, &m_height, nullptr, 0, INVALID_DOUBLE);
    m_numberField = new NumericAdgC(NUMBER_FIELD, &m_number, nullptr);
    m_numberField->setRange(1.0, 9.0);
    m_numberField->setDecimals(0);
    // Relies on the key ids being contiguous: 5063 to 5071 gives nine softkeys sharing one
    // command, told apart later by getPressedSoftkey.
    for (std::int16_t key = KEY_LIST; key <= KEY_VIEW; ++key)
        getSoftkeys().addSoftkey(key, &m_command);
}

HgtTargetDlgC::~HgtTargetDlgC()
{
    // Hidden before the fields go, as they are part of what is shown.
    hide();
    delete m_numberField;
    delete m_heightField;
    delete m_northingField;
    delete m_eastingField;
    delete m_hzField;
    delete m_vField;
    for (DistanceAdgC* field : m_distanceFields)
        delete field;
    delete m_reflectorField;
    delete m_pointField;
}

bool HgtTargetDlgC::isValid() const
{
    return CodingDlgC::isValid() && m_pointField->isUsable() && m_reflectorField->isUsable() &&
           m_numberField->isUsable();
}

void HgtTargetDlgC::clearTargetValues()
{
    m_easting = m_northing = m_height = INVALID_DOUBLE;
}

// Takes the point from the current record, not from the model's m_target values, so the fields
// show what was stored for this target.
void HgtTargetDlgC::showStoredTarget()
{
    const AppCoordPointAdapterC& point = m_model.currentRecord().point;
    m_pointId.assignNarrow(point.getPointId());
    m_easting = point.getEast();
    m_northing = point.getNorth();
    m_height = point.getHeight();
}

void HgtTargetDlgC::activate()
{
    // While the guard is set, a nested activate returns at once and deactivate does not close the
    // dialog, so the refresh below cannot undo the work in progress.
    if (m_guard)
        return;
    m_guard = true;
    devMeasAngle();
    // A stored target is to be measured again: its number and point are shown, and measurement
    // events start watching the face.
    if (m_model.m_showStoredTarget != 0)
    {
        m_awaitingFaceChange = true;
        m_number = m_model.m_count;
        showStoredTarget();
    }
    else
    {
        // With a count of 2, an existing target is shown as number 2 and a next target as number
        // 3; with neither flag the number stays as it was.
        if (m_model.m_existingTarget != 0)
            m_number = m_model.m_count;
        else if (m_model.m_nextTarget != 0)
            m_number = m_model.m_count + 1;
        // The first activation for a new target keeps the dialog's own id and coordinates; later
        // ones, or an existing target, take over those of the model.
        if (!m_firstActivation || m_model.m_existingTarget != 0)
        {
            m_pointId.assign(m_model.m_targetId);
            m_easting = m_model.m_targetEasting;
            m_northing = m_model.m_targetNorthing;
            m_height = m_model.m_targetHeight;
        }
    }
    // Without a point the distances would belong to no target, so both groups are blanked.
    if (m_pointId.isEmpty())
        for (double& value : m_distances)
            value = INVALID_DOUBLE;
    m_firstActivation = false;
    // The request holds for one activation; m_awaitingFaceChange remains set and carries it on.
    m_model.m_showStoredTarget = 0;
    m_reflectorHeight = hgtTargetRead(HGTTARGET_REFLECTOR_HEIGHT, VALUE_CURRENT);
    CodingDlgC::refresh();
    m_guard = false;
}

void HgtTargetDlgC::deactivate()
{
    if (!m_guard)
        CodingDlgC::close();
}

// Fills indexes 0 to 2, the last measured distances; 3 to 5 belong to onMeasurementEvent.
void HgtTargetDlgC::readLastMeasurement()
{
    for (int i = 0; i < 3; ++i)
        m_distances[i] = hgtTargetRead(HGTTARGET_DISTANCE_IDS[i], VALUE_LAST_MEASUREMENT);
}

void HgtTargetDlgC::onMeasurementEvent(CommandC*& command)
{
    m_hz = hgtTargetRead(21, VALUE_CURRENT);
    m_v = hgtTargetRead(22, VALUE_CURRENT);
    // Indexes 3 to 5 show current distances only while status 160 is 1, otherwise they are blank,
    // so an outdated distance does not stay beside live angles.
    const bool shown = devGetStatusOr(HGTTARGET_DISTANCE_SHOWN, 0) == 1;
    for (int i = 0; i < 3; ++i)
        m_distances[3 + i] = shown ? hgtTargetRead(HGTTARGET_DISTANCE_IDS[i], VALUE_CURRENT) : INVALID_DOUBLE;
    // While tracking runs, the last measurement is read again with each event so that its fields
    // keep up.
    if (edmTracking())
        readLastMeasurement();
    // The station check runs once per request, as the flag is cleared before the result is known.
    // An unusable station ends the program after the box. When the check passes, the face test
    // below waits for the next event.
    if (m_model.m_stationCheckDue != 0)
    {
        m_model.m_stationCheckDue = 0;
        if (!m_model.isStationUsable())
        {
            HgtWarning1DlgC box;
            box.run();
            delete command;
            command = m_app.makeEndCommand();
            return;
        }
    }
    else if (m_awaitingFaceChange && devGetStatusOr(HGTTARGET_FACE, 0) == m_model.m_face)
    {
        // The device still reports the face held in m_model.m_face, so the face dialog takes this
        // dialog's place.
        delete command;
        command = m_app.makeReplaceCommand(new HgtFaceDlgC(m_app));
        return;
    }
    hgtTargetNop(command);
}

// Fills the whole struct even when it returns false; the result speaks for the vertical angle
// alone, and the other values may be INVALID_DOUBLE. The slope distance is the last measured one,
// while the angles are read at the moment of the call.
bool HgtTargetDlgC::readFace(MeasValuesT& face) const
{
    face.hz = hgtTargetRead(21, VALUE_CURRENT);
    face.v = hgtTargetRead(22, VALUE_CURRENT);
    face.slopeDistance = hgtTargetRead(31, VALUE_LAST_MEASUREMENT);
    face.targetHeight = hgtTargetRead(HGTTARGET_REFLECTOR_HEIGHT, VALUE_CURRENT);
    face.firstScale = hgtTargetRead(524, VALUE_CURRENT);
    face.secondScale = hgtTargetRead(523, VALUE_CURRENT);
    face.refraction = hgtTargetRead(538, VALUE_CURRENT);
    return isValidDouble(face.v);
}

// Returns true only when the model has recorded the values. With measure false the device is not
// triggered, and the last distance is combined with the present angles.
bool HgtTargetDlgC::measureAndRecord(bool measure)
{
    if (!m_model.isTargetUsable())
    {
        m_model.clearCurrentTarget();
        HgtWarning2DlgC box;
        box.run();
        return false;
    }
    if (measure)
    {
        // Checked before the distance is triggered, so an out-of-range compensator costs no
        // measurement.
        if (checkCompensatorInRange(true) != 1)
            return false;
        const bool measured = runDistanceMeasurement(HgtApplC::PROGRAM_CODE) == 1;
        // Read before the outcome is tested, so the fields follow the device after a failed
        // measurement too.
        readLastMeasurement();
        if (!measured)
        {
            ErrMeasFailedDlgC box;
            box.run();
            return false;
        }
    }
    MeasValuesT face;
    readFace(face);
    if (!m_model.takeMeasurement(face))
    {
        // Refused: the stored target is shown again to be measured anew.
        for (double& value : m_distances)
            value = INVALID_DOUBLE;
        showStoredTarget();
        // The stored target is already on display, so the next activation need not bring it up
        // again.
        m_model.m_showStoredTarget = 0;
        return false;
    }
    const bool recorded = m_model.recordMeasurement(face);
    if (recorded)
        readLastMeasurement();
    return recorded;
}

// Gives a no-op when a step is refused and the command for the result dialog when the measurement
// was recorded. The order matters: the checks come before the measurement, and the computation
// needs the record made by measureAndRecord.
void HgtTargetDlgC::measureAll(CommandC*& command, bool measure)
{
    // Set at the start, so that the early returns below leave a valid command behind.
    hgtTargetNop(command);
    if (!measure && !(devGetStatusOr(HGTTARGET_DISTANCE_SHOWN, 0) == 1 &&
                      isValidDouble(hgtTargetRead(31, VALUE_LAST_MEASUREMENT))))
    {
        // Record needs a distance measured before.
        ErrMeasFailedDlgC box;
        box.run();
        return;
    }
    // A target height is needed besides a usable target, as the station height is derived from it.
    // The model's target is emptied, so the user has to choose a point again.
    if (!m_model.isTargetUsable() || !isValidDouble(m_model.m_targetHeight))
    {
        m_model.m_targetId.clear();
        m_model.m_targetEasting = m_model.m_targetNorthing = m_model.m_targetHeight = INVALID_DOUBLE;
        HgtWarning2DlgC box;
        box.run();
        return;
    }
    if (!measureAndRecord(measure))
        return;
    bool computed = false;
    {
        // The block ends the busy state before a message box can open.
        BusyStateGuardC busy;
        computed = m_model.computeStationHeight();
    }
    // A failed computation is reported but does not stop the change to the result dialog, as the
    // measurement is already recorded.
    if (!computed)
    {
        FstInvHeightMsgBoxC box;
        box.run();
    }
    delete command;
    command = m_app.makeReplaceCommand(new HgtResultDlgC(m_app));
}

// True when the job holds an unflagged fixed point with the entered id; KEY_NEW uses it to refuse
// an id that is taken. An id that cannot be converted, or no job at all, counts as not found.
bool HgtTargetDlgC::jobHasFixedPoint() const
{
    char job[DEV_SYS_TEXT_SIZE] = {};
    char id[64] = {};
    if (!m_pointId.toNarrow(id, sizeof id))
        return false;
    // The current job, or the first job when that one does not load.
    if (devGetSysAscii(HGTTARGET_JOB, job) != 0 || !isJobLoadable(job))
    {
        // The name read may belong to a job that does not load, so it is dropped before the first
        // job is tried; with no job the text stays empty.
        job[0] = '\0';
        FSJobIteratorC jobs;
        jobs.setWrapAround(false);
        if (jobs.start(false) && jobs.getJobName() != nullptr)
            std::snprintf(job, sizeof job, "%s", jobs.getJobName());
    }
    if (job[0] == '\0')
        return false;
    FSItemIteratorC fixed;
    fixed.setJobName(job);
    fixed.setContentType(2);
    fixed.addItemType(FS_ITEM_FIXED_POINT);
    fixed.setTextIdFilter(id);
    fixed.setUnflaggedOnly(1);
    return fixed.start(false) && fixed.getCount() > 0;
}

// A title other than 0 starts the search from a dialog with that title, and 0 starts it directly.
// The old command is destroyed first, so pattern must not live inside it.
void HgtTargetDlgC::startSearch(const FixStringT& pattern, std::int16_t title, CommandC*& command)
{
    delete command;
    command = nullptr;
    if (title != 0)
        m_model.m_lookup.startSearchFromDialog(command, pattern, HgtApplC::PROGRAM_CODE, true, HGTTARGET_FILTER_KIND,
                                               title, false);
    else
        m_model.m_lookup.startSearch(command, pattern, HgtApplC::PROGRAM_CODE, true, HGTTARGET_FILTER_KIND, false,
                                     false);
    // Tells the model that a search was started from here.
    m_model.m_searchPending = 1;
    // The lookup may leave the command null, and setTarget below needs an object.
    if (command == nullptr)
        command = new NopCmdC();
    command->setTarget(this);
}

// Cases that return have set their own command; those that break end in the no-op at the bottom.
void HgtTargetDlgC::onSoftkey(std::int16_t key, CommandC*& command)
{
    switch (key)
    {
    case KEY_LIST:
    {
        // The coordinates shown belong to the previous choice and must not stand beside a search
        // for another point.
        clearTargetValues();
        FixStringT all;
        all.assignNarrow("*");
        startSearch(all, LIST_TITLE, command);
        return;
    }
    case KEY_EDM:
    {
        SettingsServicesIC* settings = SettingsServicesIC::instance();
        delete command;
        // Without settings services a null application is passed on, and the helper answers for
        // key 5064.
        command = startOrNotAvailable(
            settings != nullptr ? settings->createEdmSetupAppl(HgtApplC::PROGRAM_CODE, 0) : nullptr, KEY_EDM);
        if (command != nullptr)
            command->setTarget(this);
        return;
    }
    case KEY_ALL:
        measureAll(command, true);
        return;
    case KEY_NEW:
        // A new point needs a usable id that is not yet a fixed point in the job, and no stored
        // target waiting to be shown. Otherwise the alarm sounds and nothing changes.
        if (checkPointIdUsable(m_pointId, false) && !jobHasFixedPoint() && m_model.m_showStoredTarget == 0)
        {
            startSearch(m_pointId, NEW_POINT_TITLE, command);
            return;
        }
        devBeepAlarm();
        break;
    case KEY_DIST:
        runDistanceMeasurement(HgtApplC::PROGRAM_CODE);
        readLastMeasurement();
        break;
    case KEY_SEARCH:
        clearTargetValues();
        startSearch(m_pointId, 0, command);
        return;
    case KEY_STATION:
        // Once a target has been measured the station dialog is refused, so this key cannot change
        // the instrument height between targets of one transfer.
        if (m_model.m_targetMeasured != 0)
        {
            HgtFncInvalidDlgC box;
            box.run();
            clearTargetValues();
            break;
        }
        delete command;
        {
            auto* open = new DlgCmdC(HgtStationDlgC::DIALOG_ID);
            open->setOperation(new HgtStationDlgC(m_app), DLG_OP_OPEN);
            open->setExecutor(&m_app);
            command = open;
        }
        return;
    case KEY_REC:
        measureAll(command, false);
        return;
    case KEY_VIEW:
    {
        delete command;
        auto* open = new DlgCmdC(HgtCoordViewDlgC::DIALOG_ID);
        // The view gets the entered id and the model, so it can show a point that has not been
        // measured.
        open->setOperation(new HgtCoordViewDlgC(m_pointId, m_model), DLG_OP_OPEN);
        open->setExecutor(&m_app);
        command = open;
        return;
    }
    default:
        break;
    }
    hgtTargetNop(command);
}

// Looks up which quick function the user key carries. Without the service the function is -1 and
// nothing runs; function 4 is passed over as well, and both end in the no-op.
void HgtTargetDlgC::onUserKey(std::int32_t code, CommandC*& command)
{
    UserKeyFunctionsIC* functions = UserKeyFunctionsIC::instance();
    const std::int32_t function = functions != nullptr ? functions->getUserKeyFunction(code) : -1;
    if (function == HGTTARGET_QUICK_EDM_TARGET)
    {
        toggleEdmTargetMode(HgtApplC::PROGRAM_CODE, true, false);
        // Distances are read again after the toggle, so the fields match the device.
        readLastMeasurement();
    }
    else if (function != HGTTARGET_QUICK_HEIGHT_TRANSFER && functions != nullptr)
    {
        functions->runQuickFunction(function, HgtApplC::PROGRAM_CODE, command);
    }
    if (command == nullptr)
        command = new NopCmdC();
}

// Expects a null command, since several cases assign over it without deleting. An unhandled code
// leaves it as it is.
void HgtTargetDlgC::onKey(std::int32_t code, CommandC*& command)
{
    switch (code)
    {
    case KEY_ESC:
    {
        // Asked, as only the quick function would leave otherwise.
        SureToTerminateDlgC box;
        if (box.run() != 0)
            command = m_app.makeEndCommand();
        else
            command = new NopCmdC();
        return;
    }
    case KEY_TRIGGER_1:
        // The first trigger does the same as the softkey for measure all, the second the same as
        // the distance key.
        measureAll(command, true);
        return;
    case KEY_TRIGGER_2:
        runDistanceMeasurement(HgtApplC::PROGRAM_CODE);
        readLastMeasurement();
        command = new NopCmdC();
        return;
    case KEY_USER1:
    case KEY_USER2:
        onUserKey(code, command);
        return;
    case KEY_SYSTEM:
    {
        auto* open = new DlgCmdC(HgtApplC::FNC_DIALOG);
        open->setOperation(new FncDlgC(HgtApplC::PROGRAM_CODE, HgtApplC::PROGRAM_CODE, HGTTARGET_FNC_SUB_ID),
                           DLG_OP_OPEN);
        open->setExecutor(&m_app);
        command = open;
        return;
    }
    default:
        return;
    }
}

void HgtTargetDlgC::onEvent(EventC* event, CommandC*& command)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    if (key == nullptr)
    {
        // Measurement events are kept from the base class, as onMeasurementEvent answers them
        // completely.
        if (event != nullptr && event->getType() == UI_EVENT_MEASUREMENT)
        {
            onMeasurementEvent(command);
            return;
        }
        CodingDlgC::onEvent(event, command);
        return;
    }
    const std::int32_t code = key->getKeyCode();
    // The range test depends on the order of the key codes between KEY_USER1 and KEY_SYSTEM.
    if (code == KEY_ESC || (code >= KEY_USER1 && code <= KEY_SYSTEM))
    {
        onKey(code, command);
        // A target set further down is kept; only a command without one is given this dialog.
        if (command != nullptr && command->getTarget() == nullptr)
            command->setTarget(this);
        return;
    }
    CodingDlgC::onEvent(event, command);
}

void HgtTargetDlgC::onCommand(CommandC*& command)
{
    if (command == nullptr || command->getKind() != CMD_KIND_USER)
    {
        CodingDlgC::onCommand(command);
        return;
    }
    const EventHandlerC* from = command->getTarget();
    // Softkeys and fields share one user command, so its target tells them apart. A key outside
    // 5063 to 5071 goes on to the base class.
    if (from == &getSoftkeys())
    {
        const std::int16_t pressed = getSoftkeys().getPressedSoftkey();
        if (pressed >= KEY_LIST && pressed <= KEY_VIEW)
        {
            onSoftkey(pressed, command);
            return;
        }
    }
    else if (from == m_pointField)
    {
        // With another id entered, the model's height belongs to the old point. It is made invalid
        // so that measureAll refuses until a new target is found. This must come before
        // clearTargetValues, which blanks the m_height tested here.
        if (m_pointId.differs(m_model.m_targetId) && isValidDouble(m_height))
            m_model.m_targetHeight = INVALID_DOUBLE;
        clearTargetValues();
        startSearch(m_pointId, 0, command);
        return;
    }
    else if (from == m_reflectorField)
    {
        // When the device refuses the height, the field goes back to the value the device still
        // holds.
        if (devSetSysValue(HGTTARGET_REFLECTOR_HEIGHT, m_reflectorHeight, false) != 0)
            m_reflectorHeight = hgtTargetRead(HGTTARGET_REFLECTOR_HEIGHT, VALUE_CURRENT);
        hgtTargetNop(command);
        return;
    }
    CodingDlgC::onCommand(command);
}
