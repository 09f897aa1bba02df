/*
 * Runs the stake-out screen on adgets bound by pointer to the application's calculation, so a new
 * computation reaches them without copying. Key and measurement events go to the next handler
 * first, then to the dialog's own handling. The resulting command passes through filterCommand(),
 * which carries it out here, starts a search or gives it a result for the application. A search
 * spans two activations: starting it sets m_pendingAction and m_searchPending, and activate()
 * later takes up the answer. showValues() must follow a computation, as it only derives the
 * distance, height, words and graph from the calculation.
 */
#include "app/programs/survey/StoComputeDlgC.h"

#include "app/adgets/AngleAdgC.h"
#include "app/adgets/AngleDifferenceAdgC.h"
#include "app/adgets/CoordinateAdgC.h"
#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/PointNoAdgC.h"
#include "app/adgets/SelectionListAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/displays/StakeoutGraphAdgC.h"
#include "app/framework/BusyStateGuardC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/FieldProgramsIC.h"
#include "app/framework/GraphicsServicesIC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/SettingsServicesIC.h"
#include "app/menus/MenuSupport.h"
#include "app/programs/survey/StakeOutApplC.h"
#include "app/services/StakeoutCalcC.h"
#include "app/programs/survey/StoRecordDlgC.h"
#include "app/services/DirectionWords.h"
#include "app/services/ErrMeasFailedDlgC.h"
#include "app/services/ErrPtnCrdDlgC.h"
#include "app/services/IntMemoryFullDlgC.h"
#include "app/services/MeasuredValues.h"
#include "app/services/MeasurementWrappers.h"
#include "app/services/PointRecords.h"
#include "app/storage/FSTypes.h"
#include "platform/CoreTypes.h"

namespace
{
constexpr std::uint8_t STOCOMPUTE_CODE = StakeOutApplC::PROGRAM_CODE;
constexpr std::int32_t STOCOMPUTE_FILTER_KIND = 2;
constexpr unsigned short STOCOMPUTE_SERIAL = 76;
constexpr unsigned short STOCOMPUTE_OFFSET_ACTIVE = 168;
constexpr unsigned short STOCOMPUTE_REFLECTOR_HEIGHT = 87;
constexpr std::int16_t STOCOMPUTE_QUICK_SURVEY = 2700;
// The order is the index into m_words and m_wordFields: 0 turn, 1 distance, 2 along, 3 across, 4
// height. showValues() writes the words by these fixed indexes, so a reordering here must be made
// there too.
constexpr std::int16_t STOCOMPUTE_WORD_IDS[] = {StoComputeDlgC::WORD_DELTA_HZ, StoComputeDlgC::WORD_DISTANCE,
                                                StoComputeDlgC::WORD_ALONG, StoComputeDlgC::WORD_ACROSS,
                                                StoComputeDlgC::WORD_HEIGHT};

// The stake-out shows a missing value as three dashes.
const char* const STOCOMPUTE_NO_WORD = "---";

// INVALID_DOUBLE marks a missing value, so that value and anything above it count as missing; a
// NaN does too, because the comparison is then false.
bool stoComputeValid(double value)
{
    return value < INVALID_DOUBLE;
}

template <class BoxT>
void stoComputeRunBox()
{
    BoxT box;
    box.run();
}
} // namespace

// The calculation belongs to the application, which must outlive the dialog: the adgets and the
// graph keep addresses inside it.
StoComputeDlgC::StoComputeDlgC(StakeOutApplC* application)
    : UserDialogAdgC(DIALOG_ID), m_appl(application), m_calc(&application->getCalc()), m_pendingAction(ACTION_NONE),
      m_inActivation(false), m_showTargetDistance(true), m_searchPending(false),
      m_softkeyCommand(StoCmdC::KIND_COMPUTE, 0), m_searchCommand(0), m_distanceValue(INVALID_DOUBLE),
      m_heightValue(INVALID_DOUBLE), m_offsetStatus(0)
{
    StakeoutCalcC& calc = *m_calc;
    // m_searchCommand goes to this field and to the search softkey, the two sources
    // startPointSearch() accepts.
    m_patternField = new PointNoAdgC(POINT_PATTERN, &calc.m_pointPattern, &m_searchCommand);
    m_pointList = new SelectionListAdgC(POINT_LIST);
    m_pointList->addItemText(&calc.m_targetId, nullptr);
    m_sourceField = new StringAdgC(COORD_SOURCE, &calc.m_coordSourceText, nullptr);
    m_sourceField->setAlignment(StringAdgC::ALIGN_LEFT);
    m_reflectorHeightField = new DistanceAdgC(REFLECTOR_HEIGHT, &calc.m_reflectorHeight, &m_softkeyCommand, 0, 0.0);
    m_deltaHzField = new AngleDifferenceAdgC(DELTA_HZ, &calc.m_deltaHz, nullptr, 0);
    // Pairs with distanceIds by position. The first two entries point at the dialog's own members,
    // because showValues() switches what they hold between two sources; the other four show the
    // calculation directly.
    double* distances[] = {&m_distanceValue,    &m_heightValue,       &calc.m_deltaAlong,
                           &calc.m_deltaAcross, &calc.m_deltaEasting, &calc.m_deltaNorthing};
    const std::int16_t distanceIds[] = {DISTANCE_VALUE, HEIGHT_VALUE,  DELTA_ALONG,
                                        DELTA_ACROSS,   DELTA_EASTING, DELTA_NORTHING};
    for (int i = 0; i < 6; ++i)
        m_distanceFields[i] = new DistanceAdgC(distanceIds[i], distances[i], nullptr, 0, INVALID_DOUBLE);
    m_measuredFields[0] = new CoordinateAdgC(MEASURED_EASTING, &calc.m_measured.e, nullptr, 0, INVALID_DOUBLE);
    m_measuredFields[1] = new CoordinateAdgC(MEASURED_NORTHING, &calc.m_measured.n, nullptr, 0, INVALID_DOUBLE);
    m_measuredHeightField = new DistanceAdgC(MEASURED_HEIGHT, &calc.m_measured.h, nullptr, 0, INVALID_DOUBLE);
    m_hzField = new AngleAdgC(HZ, &calc.m_hz, nullptr, 21);
    m_softkeys = new SoftkeysAdgC(SOFTKEYS);
    // These softkeys share one command, so onStakeoutCommand() tells them apart by the pressed
    // softkey and not by the command.
    for (std::int16_t key : {KEY_MEASURE_RECORD, KEY_MEASURE, KEY_RECORD, KEY_POINT_LIST, KEY_COORD_VIEW,
                             KEY_MANUAL_COORDS, KEY_BEARING_DISTANCE, KEY_EDM, KEY_SURVEY})
        m_softkeys->addSoftkey(key, &m_softkeyCommand);
    m_softkeys->addSoftkey(KEY_POINT_SEARCH, &m_searchCommand);
    m_graph = new StakeoutGraphAdgC(GRAPH);
    for (int i = 0; i < 5; ++i)
    {
        m_wordFields[i] = new StringAdgC(STOCOMPUTE_WORD_IDS[i], &m_words[i], nullptr);
        m_wordFields[i]->setAlignment(StringAdgC::ALIGN_LEFT);
    }

    // No distance of an earlier program is shown.
    clearDistanceMeasurement();
    m_softkeyCommand.setResult(m_pendingAction);
    StakeoutGraphDataT& data = m_graph->getData();
    // The graph gets addresses, not values, so computeGraph() can work on the current station,
    // target and reading without being bound again.
    data.bindTriple1(&calc.m_station.e, &calc.m_station.n, &calc.m_station.h);
    data.bindTriple2(&calc.m_target.e, &calc.m_target.n, &calc.m_target.h);
    data.bindTriple3(&calc.m_measured.e, &calc.m_measured.n, &calc.m_measured.h);
    data.bindSingle1(&calc.m_hz);
    data.bindSingle2(&calc.m_targetAzimuth);
    data.bindSingle3(&calc.m_v);
}

StoComputeDlgC::~StoComputeDlgC()
{
    // The widgets point at the adgets: they go first.
    hide();
    for (StringAdgC* word : m_wordFields)
        delete word;
    delete m_graph;
    delete m_softkeys;
    delete m_hzField;
    delete m_measuredHeightField;
    for (CoordinateAdgC* field : m_measuredFields)
        delete field;
    for (DistanceAdgC* field : m_distanceFields)
        delete field;
    delete m_deltaHzField;
    delete m_reflectorHeightField;
    delete m_sourceField;
    delete m_pointList;
    delete m_patternField;
}

// The base check stands first, so the adgets are asked only when the dialog itself passes.
bool StoComputeDlgC::isUsable() const
{
    if (!UserDialogAdgC::isUsable() || getKind() != KIND)
        return false;
    if (!m_patternField->isUsable() || !m_deltaHzField->isUsable() || !m_distanceFields[0]->isUsable() ||
        !m_distanceFields[1]->isUsable() || !m_hzField->isUsable() || !m_softkeys->isUsable() || !m_graph->isUsable())
        return false;
    return m_measuredFields[0]->isUsable() && m_measuredFields[1]->isUsable() && m_measuredHeightField->isUsable();
}

bool StoComputeDlgC::isPointReady() const
{
    return m_calc->isPointReady();
}

// Needs an easting and a height for the station, the target and the measured point; a single
// missing height makes it false.
bool StoComputeDlgC::hasHeights() const
{
    const StakeoutCalcC& c = *m_calc;
    return stoComputeValid(c.m_station.e) && stoComputeValid(c.m_station.h) && stoComputeValid(c.m_target.e) &&
           stoComputeValid(c.m_target.h) && stoComputeValid(c.m_measured.e) && stoComputeValid(c.m_measured.h);
}

// Searches the id table, so 4130 gives index 4, the height word. An unknown id yields the turn
// word at index 0. The reference is valid only as long as the dialog.
const FixStringT& StoComputeDlgC::getWord(std::int16_t adgetId) const
{
    for (int i = 0; i < 5; ++i)
        if (STOCOMPUTE_WORD_IDS[i] == adgetId)
            return m_words[i];
    return m_words[0];
}

// Only key and measurement events take the path below; the others, and a null event, are left to
// the base class.
void StoComputeDlgC::handleEvent(EventC* event, CommandC*& command)
{
    const std::int32_t type = event != nullptr ? event->getType() : UI_EVENT_NONE;
    if (type != UI_EVENT_KEY && type != UI_EVENT_MEASUREMENT)
    {
        UserDialogAdgC::handleEvent(event, command);
        return;
    }
    // The next handler must run first: onKey() reads a command made there as the sign that the key
    // has already been taken.
    if (EventHandlerC* next = getNextHandler())
        next->handleEvent(event, command);
    if (type == UI_EVENT_KEY)
        onKey(event, command);
    else
        onMeasurementEvent(command);
    // The filters decide by target, so a command without one is given this dialog before it is
    // filtered.
    if (command != nullptr && command->getTarget() == nullptr)
        command->setTarget(this);
    filterCommand(command);
}

void StoComputeDlgC::filterCommand(CommandC*& command)
{
    if (command == nullptr)
        return;
    if (command->getKind() == CMD_KIND_APPL)
        startPointSearch(command);
    else if (command->getKind() == StoCmdC::KIND_COMPUTE)
        onStakeoutCommand(command);
    else
        UserDialogAdgC::filterCommand(command);
}

// Frees the command before overwriting the pointer, which would otherwise leak it. Deleting null
// is harmless, so this also serves the trigger keys, where no command exists yet.
void StoComputeDlgC::replaceByNop(CommandC*& command)
{
    delete command;
    command = new NopCmdC();
}

void StoComputeDlgC::refreshDisplay()
{
    m_calc->readMeasurementAndCompute(1);
    showValues();
}

// m_showTargetDistance picks the source of the two middle values: the station-to-target figures
// while it is set, the remaining differences once a measurement has been asked for. The
// constructor and nextPoint() set it; measure() and measureAndRecord() clear it.
void StoComputeDlgC::showValues()
{
    StakeoutCalcC& c = *m_calc;
    if (!m_showTargetDistance)
    {
        m_distanceValue = c.m_deltaHorizDist;
        m_heightValue = c.m_deltaHeight;
    }
    else
    {
        m_distanceValue = c.m_stationTargetDist;
        m_heightValue = stoComputeValid(c.m_target.h) && stoComputeValid(c.m_station.h) &&
                                stoComputeValid(c.m_sightedHeightDiff)
                            ? c.m_sightedHeightDiff
                            : INVALID_DOUBLE;
    }
    // A missing turn shows "---" too rather than a word for no value.
    directionWord(c.m_deltaHz, WORD_RIGHT, WORD_LEFT, STOCOMPUTE_NO_WORD, false, m_words[0], WORD_THRESHOLD);
    // The distance and height words must come after the two values are chosen above. With the
    // threshold of -1e-6, a value of -0.0000005 still gets WORD_FARTHER, while -0.002 gets
    // WORD_NEARER, so a tiny negative remainder does not flip the word.
    directionWord(m_distanceValue, WORD_FARTHER, WORD_NEARER, STOCOMPUTE_NO_WORD, false, m_words[1], WORD_THRESHOLD);
    directionWord(c.m_deltaAlong, WORD_FARTHER, WORD_NEARER, STOCOMPUTE_NO_WORD, false, m_words[2], WORD_THRESHOLD);
    directionWord(c.m_deltaAcross, WORD_RIGHT, WORD_LEFT, STOCOMPUTE_NO_WORD, false, m_words[3], WORD_THRESHOLD);
    directionWord(m_heightValue, WORD_FARTHER, WORD_NEARER, STOCOMPUTE_NO_WORD, false, m_words[4], WORD_THRESHOLD);
    m_graph->computeGraph();
}

void StoComputeDlgC::onMeasurementEvent(CommandC*& command)
{
    refreshDisplay();
    replaceByNop(command);
}

// With a command present, only left and right on the point list are handled here, and other
// commands go on to filterCommand() unchanged. Without one, the two trigger keys start a
// measurement.
void StoComputeDlgC::onKey(EventC* event, CommandC*& command)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    if (key == nullptr)
        return;
    if (command != nullptr)
    {
        if (command->getTarget() == m_pointList && (key->getKeyCode() == KEY_LEFT || key->getKeyCode() == KEY_RIGHT))
        {
            nextPoint(key->getKeyCode() == KEY_RIGHT);
            replaceByNop(command);
        }
        return;
    }
    if (key->getKeyCode() == KEY_TRIGGER_2)
        measure(command);
    else if (key->getKeyCode() == KEY_TRIGGER_1)
        measureAndRecord(command);
}

// The mode is switched before measuring, so a refresh during or after the measurement already
// shows differences. Nothing is redrawn here; the next showValues() brings the change to the
// screen.
void StoComputeDlgC::measure(CommandC*& command)
{
    m_showTargetDistance = false;
    runDistanceMeasurement(0);
    replaceByNop(command);
}

void StoComputeDlgC::measureAndRecord(CommandC*& command)
{
    m_showTargetDistance = false;
    // The target is tested before measuring, so no distance is taken for a point that could not be
    // recorded.
    if (!isPointReady())
    {
        devBeepAlarm();
        stoComputeRunBox<ErrPtnCrdDlgC>();
    }
    else if (runDistanceMeasurement(0) == 1 && recordPoint())
        stoComputeRunBox<StoRecordDlgC>();
    replaceByNop(command);
}

void StoComputeDlgC::record(CommandC*& command)
{
    // Takes no new distance. recordPoint() reports its own failures, so only success is confirmed
    // here.
    if (recordPoint())
        stoComputeRunBox<StoRecordDlgC>();
    replaceByNop(command);
}

bool StoComputeDlgC::recordPoint()
{
    // The guard lives until the function returns, so it also covers the error boxes run below.
    BusyStateGuardC busy;
    if (!isPointReady())
    {
        devBeepAlarm();
        stoComputeRunBox<ErrPtnCrdDlgC>();
        return false;
    }
    StakeoutCalcC& c = *m_calc;
    // Computes afresh so that the record rests on the current reading; a failure ends here with
    // nothing stored.
    if (!c.updateAndCompute(1))
    {
        stoComputeRunBox<ErrMeasFailedDlgC>();
        return false;
    }
    StakeoutPointRecT point;
    point.clear();
    char id[StakeoutPointRecT::TEXT_SIZE] = {};
    // An id that cannot be converted is recorded as empty text. The last byte is then set to zero
    // in any case, so at most TEXT_SIZE - 1 characters remain.
    if (!c.m_targetId.toNarrow(id, sizeof id))
        id[0] = '\0';
    id[sizeof id - 1] = '\0';
    point.setPointId(id);
    // The record carries the coordinates of the target, not those of the measured point.
    point.easting = c.m_target.e;
    point.northing = c.m_target.n;
    point.height = c.m_target.h;
    // Status 0, which is also the fallback, records the point through recordResult(); any other
    // value sends the measurement instead, and the point filled in above is not passed on.
    const bool recorded =
        devGetStatusOr(STOCOMPUTE_SERIAL, 0) == 0 ? c.recordResult(point, STOCOMPUTE_CODE) : c.sendMeasRecord();
    if (!recorded)
    {
        stoComputeRunBox<IntMemoryFullDlgC>();
        return false;
    }
    // Reached only when recording succeeded, so the long beep stands for a completed record.
    c.remeasureAndCompute();
    devBeepLong();
    return true;
}

// Steps to a neighbour in the current search result. With one point or none there is nowhere to
// go, and the alarm sounds.
void StoComputeDlgC::nextPoint(bool forward)
{
    PointLookupC& lookup = m_calc->m_lookup;
    const std::int32_t count = lookup.getIterator().getCount();
    bool taken = false;
    if (count > 1)
    {
        // Bounded by the count so that unreadable records cannot keep it turning: with 3 points,
        // all unreadable measurements, it ends after steps 0, 1 and 2 and sounds the alarm. Only
        // such a record is skipped; the first other one ends the loop, valid or not.
        for (std::int32_t step = 0; step < count; ++step)
        {
            const std::uint8_t type = forward ? lookup.nextPoint() : lookup.previousPoint();
            if (type == 0)
                break;
            FSRecordRefT current;
            lookup.getIterator().getCurrentRef(current);
            if (type == FS_ITEM_MEASUREMENT && !readMeasurementRecord(current))
                continue;
            if (lookup.readFoundPoint().isValid())
            {
                // The differences belong to the previous target, so the display goes back to the
                // distance from the station.
                m_showTargetDistance = true;
                loadCurrentTarget();
                taken = true;
            }
            break;
        }
    }
    if (!taken)
        devBeepAlarm();
    // If the offset status was 1 when the dialog was activated, it is set again after each step,
    // whether or not a point was taken.
    if (m_offsetStatus == 1)
        devSetStatus(STOCOMPUTE_OFFSET_ACTIVE, 1);
}

void StoComputeDlgC::loadCurrentTarget()
{
    // The target must be read before the test, because isPointReady() judges what the calculation
    // now holds.
    m_calc->readTargetAndCompute(FSRecordRefT::empty());
    if (!m_calc->isPointReady())
        stoComputeRunBox<ErrPtnCrdDlgC>();
}

// Application commands from any source other than the pattern field and the search softkey pass
// through unchanged.
void StoComputeDlgC::startPointSearch(CommandC*& command)
{
    const bool fromField = command->getTarget() == m_patternField;
    const bool fromSoftkey = command->getTarget() == m_softkeys && m_softkeys->getPressedSoftkey() == KEY_POINT_SEARCH;
    if (!fromField && !fromSoftkey)
        return;
    m_calc->m_lookup.startSearch(command, m_calc->m_pointPattern, STOCOMPUTE_CODE, false, STOCOMPUTE_FILTER_KIND,
                                 false, false);
    m_pendingAction = ACTION_POINT_SEARCH;
    // The command was already used above, so this test matters only if startSearch() has changed
    // the pointer.
    if (command != nullptr)
        command->setTarget(this);
    m_searchPending = true;
}

void StoComputeDlgC::startPointList(CommandC*& command)
{
    PointLookupC& lookup = m_calc->m_lookup;
    delete command;
    command = new ApplCmdC();
    // Remembers the current item type and record before startSearch() reuses the same lookup.
    // activate() returns to this record if the list is left without a choice.
    m_calc->m_savedItemType = lookup.getItemType();
    lookup.getIterator().getCurrentRef(m_calc->m_savedRecordRef);
    FixStringT none;
    lookup.startSearch(command, none, STOCOMPUTE_CODE, false, STOCOMPUTE_FILTER_KIND, true, false);
    m_pendingAction = ACTION_POINT_LIST;
    m_searchPending = true;
}

void StoComputeDlgC::onStakeoutCommand(CommandC*& command)
{
    if (command->getTarget() == m_reflectorHeightField)
    {
        StakeoutCalcC& c = *m_calc;
        // A non-zero answer means the height was not accepted; it is then marked missing so that
        // the differences are not computed with a value the device does not hold.
        if (devSetSysValue(STOCOMPUTE_REFLECTOR_HEIGHT, c.m_reflectorHeight, false) != 0)
            c.m_reflectorHeight = INVALID_DOUBLE;
        c.computeDifferences();
        replaceByNop(command);
        return;
    }
    // Commands already aimed at the dialog, as setResult below leaves them, pass through
    // untouched.
    if (command->getTarget() != m_softkeys)
        return;
    // Keeps the command alive with the action as its result, for the application to choose the
    // next state. The cases that finish here replace the command instead.
    auto setResult = [&](std::int32_t action) {
        m_pendingAction = action;
        command->setTarget(this);
        if (StoCmdC* sto = StoCmdC::fromCommand(command))
            sto->setResult(action);
    };
    switch (m_softkeys->getPressedSoftkey())
    {
    case KEY_MEASURE:
        measure(command);
        return;
    case KEY_RECORD:
        record(command);
        return;
    case KEY_MEASURE_RECORD:
        measureAndRecord(command);
        return;
    case KEY_EDM:
    {
        SettingsServicesIC* settings = SettingsServicesIC::instance();
        // Without the service the pointer stays null, and startOrNotAvailable() is called with
        // null and the softkey id.
        ApplicationC* edm = settings != nullptr ? settings->createEdmSetupAppl(STOCOMPUTE_CODE, 0) : nullptr;
        delete command;
        command = startOrNotAvailable(edm, KEY_EDM);
        return;
    }
    case KEY_SURVEY:
    {
        FieldProgramsIC* programs = FieldProgramsIC::instance();
        ApplicationC* survey = programs != nullptr ? programs->createSurveyAppl(STOCOMPUTE_QUICK_SURVEY, 0) : nullptr;
        delete command;
        command = startOrNotAvailable(survey, KEY_SURVEY);
        return;
    }
    case KEY_POINT_LIST:
        startPointList(command);
        return;
    case KEY_BEARING_DISTANCE:
        setResult(ACTION_BEARING_DISTANCE);
        return;
    case KEY_MANUAL_COORDS:
        setResult(ACTION_MANUAL_COORDS);
        return;
    case KEY_COORD_VIEW:
        setResult(ACTION_COORD_VIEW);
        return;
    default:
        replaceByNop(command);
        return;
    }
}

// Finishes a pending search, then computes and shows the values before the base class activates
// the adgets, so they start with current figures. The flag blocks a nested call, which could come
// while a message box is run from loadCurrentTarget().
void StoComputeDlgC::activate()
{
    if (m_inActivation)
        return;
    m_inActivation = true;
    m_offsetStatus = devGetStatusOr(STOCOMPUTE_OFFSET_ACTIVE, 0);
    devMeasAngle();
    StakeoutCalcC& c = *m_calc;
    PointLookupC& lookup = c.m_lookup;
    if (m_searchPending)
    {
        const bool nothingChosen = lookup.getPointKind() == PointLookupC::KIND_NONE;
        // The list was left without a choice: the pattern search is repeated, with "*" for an
        // empty pattern, and the record saved by startPointList() is selected in the new result
        // before it is taken.
        if (m_pendingAction == ACTION_POINT_LIST && nothingChosen)
        {
            if (c.m_pointPattern.isEmpty())
                c.m_pointPattern.assignNarrow("*");
            lookup.searchById(c.m_pointPattern, STOCOMPUTE_FILTER_KIND);
            lookup.clearTakenFlag();
            lookup.selectByRecordId(c.m_savedRecordRef.key);
            lookup.takeResult(&c.m_pointPattern);
            loadCurrentTarget();
            m_searchPending = false;
        }
        else if (m_pendingAction == ACTION_POINT_LIST)
        {
            // Kept pending: every later activation takes the chosen point.
            c.readTargetPoint(FSRecordRefT::empty());
            // The pattern takes over the id of the chosen point, so the read above must come first
            // to fill m_targetId.
            c.m_pointPattern.assign(c.m_targetId);
            lookup.updateCount();
            loadCurrentTarget();
        }
        else if (m_pendingAction == ACTION_POINT_SEARCH)
        {
            if (c.m_pointPattern.isEmpty())
                c.m_pointPattern.assignNarrow("*");
            // The lookup is needed only when the search brought no choice; a chosen point is taken
            // as it stands.
            if (nothingChosen)
            {
                lookup.searchById(c.m_pointPattern, STOCOMPUTE_FILTER_KIND);
                lookup.clearTakenFlag();
                c.m_targetFound = c.readTargetPoint(FSRecordRefT::empty());
            }
            lookup.takeResult(&c.m_pointPattern);
            loadCurrentTarget();
            m_searchPending = false;
        }
        else
            m_searchPending = false;
    }
    c.updateAndCompute(1);
    showValues();
    UserDialogAdgC::activate();
    // Each path above must reach this line: a return before it would leave the flag set and block
    // every later activate() and deactivate().
    m_inActivation = false;
}

// Ignored during activation, so that a nested call cannot take down a dialog that is only half set
// up.
void StoComputeDlgC::deactivate()
{
    if (m_inActivation)
        return;
    UserDialogAdgC::deactivate();
}
