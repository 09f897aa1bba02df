/*
 * Measures either one check point or a run of side shots from the current station. Key events and
 * softkeys lead to measuring, recording or leaving; record wraps a check point's measurement and
 * its comparison with the known point in one transaction, while a side shot is just its
 * measurement. Leaving answers 10 when done and 13 on ESC. In side shot mode the traverse keeps
 * its own point numbering, so the job's running id is saved at the first activation and put back
 * by the destructor.
 */
#include "app/programs/traverse/traverse/TraMeasPointDlgC.h"

#include "app/adgets/AngleAdgC.h"
#include "app/adgets/CoordinateAdgC.h"
#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/PointNoAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/TitleStringAdgC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/EventC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/UserDlgCmdC.h"
#include "app/graphics/DialogWdgC.h"
#include "app/menus/FncDlgC.h"
#include "app/programs/traverse/traverse/TraConfigT.h"
#include "app/programs/traverse/traverse/TraDataT.h"
#include "app/programs/traverse/traverse/TraRecordText.h"
#include "app/programs/traverse/traverse/TraverseApplC.h"
#include "app/services/DateTimeTexts.h"
#include "app/services/GmpGeometry.h"
#include "app/services/IntMemoryFullDlgC.h"
#include "app/services/JobRecordQueries.h"
#include "app/services/JobRecording.h"
#include "app/storage/FSMeasurementC.h"
#include "app/storage/FSTraCheckPointResultC.h"

namespace
{
constexpr std::uint8_t TRAMEASPOINT_FNC_SUB_ID = 48;
constexpr std::uint8_t TRAMEASPOINT_CALLER = 'X';
constexpr unsigned short TRAMEASPOINT_PURPOSE = 1011;
constexpr TEXT_ID TRAMEASPOINT_CHECK_TITLE = 17023;
constexpr TEXT_ID TRAMEASPOINT_SIDE_SHOT_TITLE = 17024;
constexpr std::int32_t TRAMEASPOINT_DONE = 10;
constexpr std::int32_t TRAMEASPOINT_BACK = 13;

// A missing value is INVALID_DOUBLE, so anything below it counts as present.
bool traMeasPointHas(double value)
{
    return value < INVALID_DOUBLE;
}
} // namespace

// Any mode other than side shots becomes the check point mode, so the rest of the code has two
// cases to tell apart.
TraMeasPointDlgC::TraMeasPointDlgC(std::int32_t mode)
    : CommonBaseMeasDlgC(DIALOG_ID), m_mode(mode == MODE_SIDE_SHOTS ? MODE_SIDE_SHOTS : MODE_CHECK_POINT),
      m_command(CMD_KIND_USER, static_cast<std::uint16_t>(DIALOG_ID))
{
    m_titleField = new TitleStringAdgC(TITLE_FIELD, &m_titleText);
    m_stationField = new PointNoAdgC(STATION_FIELD, &m_stationText, nullptr);
    // Of the fields, the point id and the reflector height alone get a command, because onCommand
    // must act when they change. The others show station and measured values and are given none.
    m_pointField = new PointNoAdgC(POINT_FIELD, &m_pointId, &m_command);
    m_heightField = new DistanceAdgC(HEIGHT_FIELD, &m_reflectorHeight, &m_command, 0, INVALID_DOUBLE);
    m_hzField = new AngleAdgC(17683, &m_hz, nullptr, 21);
    m_vField = new AngleAdgC(17684, &m_v, nullptr, 22);
    m_horizontalField = new DistanceAdgC(17685, &m_horizontalDistance, nullptr, 0, INVALID_DOUBLE);
    m_slopeField = new DistanceAdgC(17686, &m_slopeDistance, nullptr, 0, INVALID_DOUBLE);
    m_heightDiffField = new DistanceAdgC(17687, &m_heightDifference, nullptr, 0, INVALID_DOUBLE);
    m_eastingField = new CoordinateAdgC(17688, &m_easting, nullptr, 0, INVALID_DOUBLE);
    m_northingField = new CoordinateAdgC(17689, &m_northing, nullptr, 0, INVALID_DOUBLE);
    m_targetHeightField = new DistanceAdgC(17690, &m_height, nullptr, 0, INVALID_DOUBLE);
    for (std::int16_t key : {KEY_MEASURE_RECORD, KEY_MEASURE, KEY_RECORD, KEY_EDM, KEY_DONE, KEY_QUICK_CODE})
        getSoftkeys().addSoftkey(key, &m_command);
}

TraMeasPointDlgC::~TraMeasPointDlgC()
{
    if (m_mode == MODE_SIDE_SHOTS)
    {
        // The side shots' numbering stays the traverse's; the job's running
        // id goes on where it was.
        if (TraverseApplC* application = getApplication())
            application->getData().setNewPointId(m_pointId, false, false);
        // An empty kept id is not put back, as when the dialog goes without ever having been
        // activated.
        if (!m_keptPointId.isEmpty())
            traUsePointId(m_keptPointId, false, false);
    }
    // The widgets point at the adgets, so they have to go before the fields are deleted.
    hide();
    delete m_targetHeightField;
    delete m_northingField;
    delete m_eastingField;
    delete m_heightDiffField;
    delete m_slopeField;
    delete m_horizontalField;
    delete m_vField;
    delete m_hzField;
    delete m_heightField;
    delete m_pointField;
    delete m_stationField;
    delete m_titleField;
}

void TraMeasPointDlgC::activate()
{
    // Read once at the start, while the flag itself stays set until the end: refreshDisplay asks
    // for it too, to decide whether to fetch a new side shot id.
    const bool first = isFirstActivation();
    if (first && m_mode == MODE_SIDE_SHOTS)
    {
        // The running id before the side shots take theirs.
        traSetNextFreePointId(m_keptPointId);
    }
    CommonBaseMeasDlgC::activate();
    refreshDisplay();
    updatePageTitle(1);
    if (first)
    {
        clearFirstActivation();
        focusOpenField(*m_pointField, *m_heightField);
    }
}

// Fills title, point, reflector height and station for the mode. It runs at every activation, so
// whatever it loads replaces what the fields held.
void TraMeasPointDlgC::refreshDisplay()
{
    TraverseApplC* application = getApplication();
    if (m_mode == MODE_CHECK_POINT)
    {
        m_titleBase.loadText(TRAMEASPOINT_CHECK_TITLE);
        if (application != nullptr)
        {
            const TraPointC& check = application->getData().getPoint(TraDataT::POINT_CHECK);
            m_pointId = check.getName();
            m_reflectorHeight = check.getMarkHeight();
        }
        // In this mode the check point's height becomes the current reflector height; side shots
        // go the other way and read the current one.
        traWriteReflectorHeight(m_reflectorHeight);
        lock(*m_pointField);
        lock(*m_heightField);
        // Point and height are locked, so the cursor goes to the code line.
        focusById(static_cast<std::int16_t>(DIALOG_ID + LiteCodingDlgC::CODE_LINE));
        // A check point ends through a stored record, not through the done key.
        getSoftkeys().setSoftkeyState(KEY_DONE, 2);
    }
    else
    {
        m_titleBase.loadText(TRAMEASPOINT_SIDE_SHOT_TITLE);
        // The id is fetched at the first activation only; coming back from another dialog keeps
        // the id the user has reached.
        if (application != nullptr && isFirstActivation())
            application->getData().getNewPointId(m_pointId);
        traReadReflectorHeight(m_reflectorHeight);
    }
    m_titleText = m_titleBase;
    TraPointC station;
    station.readInstrumentStation();
    m_stationText = station.getName();
}

// Adds the page number to the title. The page index counts from 0, so step 1 names the current
// page and step 2 the one after it. With three pages and index 0 these are 1/3 and 2/3; at index
// 2, step 2 gives 4, which wraps to 1/3.
void TraMeasPointDlgC::updatePageTitle(int step)
{
    m_titleText = m_titleBase;
    // A colour display gets the bare title.
    if (devHasColourDisplay())
        return;
    const auto* tree = dynamic_cast<const DialogWdgC*>(getWidget());
    const int count = tree != nullptr ? tree->getPageCount() : 1;
    const int current = tree != nullptr ? tree->getCurrentPageIndex() : 0;
    int page = current + step;
    if (page > count)
        page = 1;
    FixStringT suffix;
    suffix.format(" %d/%d", page, count);
    m_titleText.append(suffix);
}

// Leaves 8 for a check point or 4 for a side shot in the temporary pool; record calls it before it
// measures, so the value is there when the measurement is written.
void TraMeasPointDlgC::setPurposeCode() const
{
    devSetTempPoolData(TRAMEASPOINT_PURPOSE, nullptr, m_mode == MODE_CHECK_POINT ? 8.0 : 4.0, SPL_UNIT_NUMBER, 3,
                       false);
}

// The incoming command is deleted before its pointer is reused, so callers must not touch it after
// this call.
void TraMeasPointDlgC::leave(std::int32_t value, CommandC*& command)
{
    delete command;
    auto* answer = new UserDlgCmdC(0, value);
    answer->setTarget(this);
    command = answer;
}

// Both ways out call endRecording, with true only if the records were stored. A check point closes
// the dialog on success; side shots stay open for the next one.
void TraMeasPointDlgC::record(bool measure, CommandC*& command)
{
    setPurposeCode();
    // A check point's measurement, its fixed point, target point and result
    // reach the job together or not at all; a side shot is its measurement.
    FSWriteTransactionC whole = beginJobAction(m_mode == MODE_CHECK_POINT);
    if (measure)
        measureAndRecord(command);
    else
        recordOnly(command);
    // A check point whose measurement was not recorded comes this way too: there is nothing to
    // compare or commit, and the dialog stays open.
    if (m_mode != MODE_CHECK_POINT || !isRecorded())
    {
        // A failed record leaves none of its records (rolled back).
        if (isRecorded() && !commitJobAction(whole))
            setRecorded(false);
        endRecording(isRecorded());
        return;
    }
    // Not stored: the check point stays open to be recorded again.
    const bool stored = computeCheckPointResult() && commitJobAction(whole);
    endRecording(stored);
    if (stored)
        leave(TRAMEASPOINT_DONE, command);
}

// Returns whether the transaction may be committed, not whether a result exists. False means that
// a write failed; without a measurement to load or a job name it returns true, and the records
// made so far are kept without a result.
bool TraMeasPointDlgC::computeCheckPointResult()
{
    TraConfigT config;
    config.loadFromJob();
    TraverseApplC* application = getApplication();
    const TraPointC check =
        application != nullptr ? application->getData().getPoint(TraDataT::POINT_CHECK) : TraPointC();
    // The fixed point's own write shows its box when it fails.
    if (check.storeAsFixedPoint() == 0)
        return false;
    if (check.storeTargetPoint(TRA_ROLE_CHECK_POINT) == 0)
    {
        IntMemoryFullDlgC box;
        box.run();
        return false;
    }
    FSMeasurementC measurement;
    // Relies on record having just written the measurement, which makes it the newest one.
    const FSRecordRefT newest = findLastMeasurementRef();
    if (!newest.isValid() || !measurement.load(newest))
        return true;
    double east = INVALID_DOUBLE;
    double north = INVALID_DOUBLE;
    double height = INVALID_DOUBLE;
    double bearing = INVALID_DOUBLE;
    const double measuredHeight = measurement.getHeight();
    // Differences are known minus measured: a known height of 101.250 and a measured one of
    // 101.238 give 0.012. Height is treated apart from the plan, so a check point known in height
    // alone still gets this value.
    if (traMeasPointHas(check.getHeight()) && traMeasPointHas(measuredHeight))
        height = check.getHeight() - measuredHeight;
    const double measuredEast = measurement.getEasting();
    const double measuredNorth = measurement.getNorthing();
    TraPointC station;
    station.readInstrumentStation();
    // The plan differences and the bearing need all four coordinates; if one is missing, all three
    // stay INVALID_DOUBLE.
    if (traMeasPointHas(check.getX()) && traMeasPointHas(check.getY()) && traMeasPointHas(measuredEast) &&
        traMeasPointHas(measuredNorth))
    {
        east = check.getX() - measuredEast;
        north = check.getY() - measuredNorth;
        double toKnown = INVALID_DOUBLE;
        double toMeasured = INVALID_DOUBLE;
        // Both bearings start at the instrument station, so their difference shows how far the
        // measured direction is off the known one. The distances are not needed.
        azimuthAndDistance(station.getX(), station.getY(), check.getX(), check.getY(), &toKnown, nullptr);
        azimuthAndDistance(station.getX(), station.getY(), measuredEast, measuredNorth, &toMeasured, nullptr);
        bearing = angleDifference(toMeasured, toKnown);
    }
    char job[DEV_SYS_TEXT_SIZE] = {};
    if (devGetSysAscii(913, job) != 0 || job[0] == '\0')
        return true;
    FSTraCheckPointResultC result;
    TimeStampT now;
    makeCurrentTimeStamp(now);
    result.setTimeStamp(now);
    result.setAppId(PROGRAM_CODE);
    result.setText1(TraRecordTextT(check.getName()).buffer);
    result.setText2(TraRecordTextT(config.getTraverseId()).buffer);
    result.setText3(TraRecordTextT(station.getName()).buffer);
    // The order is bearing, east, north, height, and a difference that could not be formed is
    // stored as INVALID_DOUBLE.
    result.setValue1(bearing);
    result.setValue2(east);
    result.setValue3(north);
    result.setValue4(height);
    result.setJobName(job);
    if (result.store())
        return true;
    IntMemoryFullDlgC box;
    box.run();
    return false;
}

// Sorts events: measurements go to onMeasurementEvent, ESC leaves, measuring keys are tried next,
// and whatever remains goes to CodingDlgC.
void TraMeasPointDlgC::onEvent(EventC* event, CommandC*& command)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    if (key == nullptr)
    {
        if (event != nullptr && event->getType() == UI_EVENT_MEASUREMENT)
        {
            onMeasurementEvent(event, command);
            return;
        }
        CodingDlgC::onEvent(event, command);
        return;
    }
    const std::int32_t code = key->getKeyCode();
    switch (code)
    {
    case KEY_ESC:
        leave(TRAMEASPOINT_BACK, command);
        return;
    case KEY_63:
        // The title is renewed before the key is passed on, so step 2 already names the page that
        // follows.
        updatePageTitle(2);
        CodingDlgC::onEvent(event, command);
        return;
    default:
        // The trigger records alone here: no purpose, no check-point result.
        if (!onMeasuringKey(code, command, TRAMEASPOINT_CALLER, TRAMEASPOINT_FNC_SUB_ID))
        {
            CodingDlgC::onEvent(event, command);
            return;
        }
        break;
    }
    // A command made by a measuring key may lack a target; it is given this dialog, while one that
    // has a target keeps it.
    if (command != nullptr && command->getTarget() == nullptr)
        command->setTarget(this);
}

// Handles user commands by their sender: the point field, the height field or the softkey bar.
// Those left over, including an unlisted softkey, go on to checkFixedAttributes.
void TraMeasPointDlgC::onCommand(CommandC*& command)
{
    if (command == nullptr || command->getKind() != CMD_KIND_USER)
    {
        CodingDlgC::onCommand(command);
        return;
    }
    const EventHandlerC* from = command->getTarget();
    if (from == m_pointField)
    {
        if (m_mode == MODE_SIDE_SHOTS && getApplication() != nullptr)
        {
            // The entered id goes into the traverse's numbering and is read back, so the field
            // shows what the traverse holds. In check point mode, or without an application, the
            // job's numbering takes it.
            getApplication()->getData().setNewPointId(m_pointId, true, true);
            getApplication()->getData().getNewPointId(m_pointId);
        }
        else
        {
            traUsePointId(m_pointId, true, true);
        }
        traReplaceByNop(command);
        return;
    }
    if (from == m_heightField)
    {
        // The edited height is passed on at once, so that refreshDisplay reads it back at the next
        // activation instead of an older one.
        traWriteReflectorHeight(m_reflectorHeight);
        traReplaceByNop(command);
        return;
    }
    if (from == &getSoftkeys())
    {
        switch (getSoftkeys().getPressedSoftkey())
        {
        case KEY_MEASURE_RECORD:
            // Each handler gets the command by reference and may replace it, hence the return
            // straight after every call.
            record(true, command);
            return;
        case KEY_RECORD:
            record(false, command);
            return;
        case KEY_MEASURE:
            measureDistance(command);
            return;
        case KEY_EDM:
            openEdmSettings(command);
            return;
        case KEY_DONE:
            leave(TRAMEASPOINT_DONE, command);
            return;
        case KEY_QUICK_CODE:
            toggleQuickCode(command);
            return;
        default:
            break;
        }
    }
    checkFixedAttributes(command);
}
