/*
 * Guides the user from the station to a point computed by a COGO task, and stores the result of
 * the stake-out. Everything runs through refresh(): it picks the target from the application's
 * points, reads the device, and writes the differences into members that the fields and the graph
 * hold by pointer. Key and measurement events arrive in handleEvent(), softkeys and edited fields
 * in filterCommand(), and both lead to the same measuring, recording and back methods. record()
 * stores what the last refresh() computed, so a refresh has to come before it. INVALID_DOUBLE
 * marks a missing value and is carried through each calculation.
 */
#include "app/programs/cogo/COGOStoDlgC.h"

#include <cmath>

#include "app/adgets/AngleDifferenceAdgC.h"
#include "app/adgets/CoordinateAdgC.h"
#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/SelectionListAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/displays/StakeoutGraphAdgC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/EventC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/SettingsServicesIC.h"
#include "app/framework/UserKeyFunctionsIC.h"
#include "app/graphics/BusyStateAdgC.h"
#include "app/menus/EdmTargetToggle.h"
#include "app/menus/MenuSupport.h"
#include "app/services/MeasuringDlgSupport.h"
#include "app/programs/cogo/COGOApplC.h"
#include "app/programs/cogo/CogoResDlgC.h"
#include "app/services/COGORecordDlgC.h"
#include "app/services/DateTimeTexts.h"
#include "app/services/DirectionWords.h"
#include "app/services/InfoRs232DlgC.h"
#include "app/services/IntMemoryFullDlgC.h"
#include "app/services/MeasuredValues.h"
#include "app/services/MeasurementWrappers.h"
#include "app/services/PointIds.h"
#include "app/storage/FSCOGOStoResultC.h"
#include "platform/CoreTypes.h"

namespace
{
// The COGO tasks compute with these, not the full-precision double.
constexpr double COGOSTO_PI = 3.14159265358979;
// Angles are in radians throughout; this is one full turn.
constexpr double COGOSTO_TWO_PI = 6.28318530717958;
// Numbers by which the device is asked: 76, 121 and 167 are read as states, 87, 88, 523 and 524 as
// values, 912 and 913 as texts.
constexpr unsigned short COGOSTO_SERIAL = 76;
constexpr unsigned short COGOSTO_REFLECTOR = 87;
constexpr unsigned short COGOSTO_INSTRUMENT = 88;
constexpr unsigned short COGOSTO_FACE = 121;
constexpr unsigned short COGOSTO_TRACKING = 167;
constexpr unsigned short COGOSTO_HEIGHT_PPM = 523;
constexpr unsigned short COGOSTO_PROJECTION_PPM = 524;
constexpr unsigned short COGOSTO_STATION_TEXT = 912;
constexpr unsigned short COGOSTO_JOB_TEXT = 913;
constexpr std::int16_t COGOSTO_BUSY = 21;
constexpr TEXT_ID COGOSTO_WORD_MORE = 16;
constexpr TEXT_ID COGOSTO_WORD_LESS = 17;
constexpr TEXT_ID COGOSTO_WORD_LEFT = 18;
constexpr TEXT_ID COGOSTO_WORD_RIGHT = 19;
// Titles of the tasks that may offer a second point; activate() compares the application's task
// title with their loaded texts.
constexpr TEXT_ID COGOSTO_TWO_SOLUTION_TITLES[2] = {169, 170};

bool cogoStoValid(double value)
{
    // The mark itself and anything above it count as missing, and so does NaN, since its
    // comparison is false. Negative values pass.
    return value < INVALID_DOUBLE;
}

// First minus second, or the mark when either is missing. Without the check the mark would enter
// the subtraction and give a huge number that looks like a result. For example, target 105.2 and
// measured 100.0 give 5.2, so a positive result means the target lies further on.
double cogoStoDiff(double a, double b)
{
    return cogoStoValid(a) && cogoStoValid(b) ? a - b : INVALID_DOUBLE;
}
} // namespace

// All values start as missing. m_noDistance starts at 1, so the whole distance to the target is
// shown until the first measurement is started here.
COGOStoDlgC::COGOStoDlgC(COGOApplC* application)
    : UserDialogAdgC(DIALOG_ID), m_application(application), m_command(CMD_KIND_USER, 0),
      m_reflectorHeight(INVALID_DOUBLE), m_instrumentHeight(INVALID_DOUBLE), m_angleToTurn(INVALID_DOUBLE),
      m_distanceShown(INVALID_DOUBLE), m_distanceToGo(INVALID_DOUBLE), m_heightToGo(INVALID_DOUBLE),
      m_eastToGo(INVALID_DOUBLE), m_northToGo(INVALID_DOUBLE), m_hz(INVALID_DOUBLE), m_v(INVALID_DOUBLE),
      m_hd(INVALID_DOUBLE), m_bearingToTarget(INVALID_DOUBLE), m_reducedDistance(INVALID_DOUBLE),
      m_distanceToTarget(INVALID_DOUBLE), m_stationE(INVALID_DOUBLE), m_stationN(INVALID_DOUBLE),
      m_stationH(INVALID_DOUBLE), m_targetE(INVALID_DOUBLE), m_targetN(INVALID_DOUBLE), m_targetH(INVALID_DOUBLE),
      m_measuredE(INVALID_DOUBLE), m_measuredN(INVALID_DOUBLE), m_measuredH(INVALID_DOUBLE),
      m_heightReductionPpm(INVALID_DOUBLE), m_projectionPpm(INVALID_DOUBLE), m_faceFlag(1), m_noDistance(1)
{
    m_list = new SelectionListAdgC(POINT_LIST);
    // The fields get the addresses of the dialog's members, so refresh() changes what they show
    // just by assigning. The reflector height, the measured height and the softkeys share
    // m_command; filterCommand() tells them apart by the command's target.
    m_reflectorField = new DistanceAdgC(REFLECTOR_HEIGHT, &m_reflectorHeight, &m_command, 0, 0.0);
    m_angleField = new AngleDifferenceAdgC(ANGLE_TO_TURN, &m_angleToTurn, nullptr, 0);
    m_distanceField = new DistanceAdgC(DISTANCE_TO_GO, &m_distanceShown, nullptr, 0, INVALID_DOUBLE);
    m_heightField = new DistanceAdgC(HEIGHT_TO_GO, &m_heightToGo, nullptr, 0, INVALID_DOUBLE);
    m_eastField = new DistanceAdgC(EAST_TO_GO, &m_eastToGo, nullptr, 0, INVALID_DOUBLE);
    m_northField = new DistanceAdgC(NORTH_TO_GO, &m_northToGo, nullptr, 0, INVALID_DOUBLE);
    m_measuredNorthField = new CoordinateAdgC(MEASURED_NORTH, &m_measuredN, nullptr, 0, INVALID_DOUBLE);
    m_measuredHeightField = new DistanceAdgC(MEASURED_HEIGHT, &m_measuredH, &m_command, 0, INVALID_DOUBLE);
    m_wordFields[0] = new StringAdgC(ANGLE_WORD, &m_angleWord, nullptr);
    m_wordFields[1] = new StringAdgC(DISTANCE_WORD, &m_distanceWord, nullptr);
    m_wordFields[2] = new StringAdgC(HEIGHT_WORD, &m_heightWord, nullptr);
    m_graph = new StakeoutGraphAdgC(GRAPH);
    m_softkeys = new SoftkeysAdgC(SOFTKEY_BAR);
    // Relies on the five softkey ids following each other without a gap, 11359 to 11363. A new key
    // needs an id within the loop's range and a case in filterCommand().
    for (std::int16_t key = KEY_MEASURE_RECORD; key <= KEY_RECORD; ++key)
        m_softkeys->addSoftkey(key, &m_command);
    // The graph reads the dialog's own members through these pointers, so they must stay valid
    // until unbind() in the destructor.
    StakeoutGraphDataT& graph = m_graph->getData();
    graph.bindTriple1(&m_stationE, &m_stationN, &m_stationH);
    graph.bindTriple2(&m_targetE, &m_targetN, &m_targetH);
    graph.bindTriple3(&m_measuredE, &m_measuredN, &m_measuredH);
    graph.bindSingle1(&m_hz);
    graph.bindSingle3(&m_v);
    // The distance to go counts from a distance measured here.
    clearDistanceMeasurement();
}

COGOStoDlgC::~COGOStoDlgC()
{
    // The widgets point at the adgets: they go first.
    hide();
    // Drops the graph's pointers to the dialog's members before the graph and those members go.
    m_graph->getData().unbind();
    delete m_softkeys;
    delete m_graph;
    for (StringAdgC* field : m_wordFields)
        delete field;
    delete m_measuredHeightField;
    delete m_measuredNorthField;
    delete m_northField;
    delete m_eastField;
    delete m_heightField;
    delete m_distanceField;
    delete m_angleField;
    delete m_reflectorField;
    delete m_list;
}

bool COGOStoDlgC::isUsable() const
{
    // Each adget the constructor creates is checked here; one added later must be added here too,
    // or the dialog would count as usable without it.
    return UserDialogAdgC::isUsable() && m_list->isUsable() && m_reflectorField->isUsable() &&
           m_angleField->isUsable() && m_distanceField->isUsable() && m_heightField->isUsable() &&
           m_eastField->isUsable() && m_northField->isUsable() && m_measuredNorthField->isUsable() &&
           m_measuredHeightField->isUsable() && m_wordFields[0]->isUsable() && m_wordFields[1]->isUsable() &&
           m_wordFields[2]->isUsable() && m_graph->isUsable() && m_softkeys->isUsable() && getKind() == KIND;
}

void COGOStoDlgC::activate()
{
    if (m_application != nullptr)
    {
        COGOApplC& app = *m_application;
        app.setCurrentDialogId(DIALOG_ID);
        // The list has to be filled before refresh(), because takeTarget() compares the selected
        // text with the first result id.
        m_list->setItemText(0, &app.m_resultPointId1);
        bool twoSolutions = false;
        for (const TEXT_ID title : COGOSTO_TWO_SOLUTION_TITLES)
        {
            FixStringT text;
            text.loadText(title);
            twoSolutions = twoSolutions || app.m_taskTitle.equals(text);
        }
        // A second entry appears only when the task can have two solutions and the second one has
        // both plane coordinates; otherwise the user could choose a target without a position.
        if (twoSolutions && isValidDouble(app.m_point4.getEast()) && isValidDouble(app.m_point4.getNorth()))
            m_list->setItemText(1, &app.m_resultPointId2);
        m_reflectorHeight = devGetSysValueOr(COGOSTO_REFLECTOR, INVALID_DOUBLE);
        m_heightReductionPpm = devGetSysValueOr(COGOSTO_HEIGHT_PPM, INVALID_DOUBLE);
        m_projectionPpm = devGetSysValueOr(COGOSTO_PROJECTION_PPM, INVALID_DOUBLE);
        // The face the orientation was taken in; a value other than 0 and 1
        // leaves the flag as it was.
        const short face = devGetStatusOr(COGOSTO_FACE, 0);
        // The flag is the reverse of the state: 0 gives 1 and 1 gives 0. angleToTurn() compares it
        // with the half of the circle the vertical angle lies in.
        if (face == 0)
            m_faceFlag = 1;
        else if (face == 1)
            m_faceFlag = 0;
        // Computed before the base class activates the dialog, so the fields already have their
        // values then.
        refresh();
        devMeasAngle();
    }
    UserDialogAdgC::activate();
}

// Copies the coordinates of the point the task computed; which of the application's points holds
// the result differs from task to task. For an unlisted task the earlier target stays unchanged.
void COGOStoDlgC::takeTarget()
{
    COGOApplC& app = *m_application;
    const CoordPointC* target = nullptr;
    switch (app.m_task)
    {
    case COGO_TASK_TRAVERSE: target = &app.m_point2; break;
    case COGO_TASK_BEARING_BEARING: target = &app.m_point3; break;
    case COGO_TASK_BEARING_DISTANCE:
    case COGO_TASK_DISTANCE_DISTANCE:
        // With two solutions the selected id decides: the first id means m_point3, any other text
        // m_point4. If both ids were equal, m_point3 would be taken.
        target = m_list->getSelectedText()->equals(app.m_resultPointId1) ? &app.m_point3 : &app.m_point4;
        break;
    case COGO_TASK_FOUR_POINTS: target = &app.m_point5; break;
    case COGO_TASK_DISTANCE_OFFSET: target = &app.m_point4; break;
    case COGO_TASK_POINT_BY_DISTANCE_OFFSET: target = &app.m_point3; break;
    case COGO_TASK_EXTENSION: target = &app.m_point3; break;
    case COGO_TASK_PLANE_OFFSET: target = &app.m_point5; break;
    default: return;
    }
    m_targetE = target->getEast();
    m_targetN = target->getNorth();
    // Only the plane offset gives a height to stake.
    m_targetH = app.m_task == COGO_TASK_PLANE_OFFSET ? target->getHeight() : INVALID_DOUBLE;
}

// Result lies between minus and plus half a turn, so the telescope takes the shorter way round.
double COGOStoDlgC::angleToTurn(double bearing, double hz, double v, bool faceFlag)
{
    // Without a vertical angle the face is unknown: the no-value mark
    // would otherwise count as face II and turn the direction half a turn.
    if (!cogoStoValid(bearing) || !cogoStoValid(hz) || !cogoStoValid(v))
        return INVALID_DOUBLE;
    // Half a turn is added when the telescope is in the other face than the flag stands for: flag
    // true with v above pi, or flag false with v up to pi. With hz 6.2 and the flag true, v 1.5
    // uses 6.2, while v 4.7 uses 9.342.
    const double used = (v > COGOSTO_PI) == faceFlag ? hz + COGOSTO_PI : hz;
    // Two full turns are added because fmod keeps the sign of its first argument. Bearing 0.1 and
    // direction 6.2 give -6.1, then 6.466, and after fmod 0.183: a small turn across zero instead
    // of nearly a full one.
    double angle = std::fmod(bearing - used + 2.0 * COGOSTO_TWO_PI, COGOSTO_TWO_PI);
    if (angle > COGOSTO_PI)
        angle -= COGOSTO_TWO_PI;
    else if (angle < -COGOSTO_PI)
        angle += COGOSTO_TWO_PI;
    return angle;
}

// Recomputes everything from the application's points and the device's current values. The order
// matters: target and readings first, then the differences, then the graph and the words made from
// them.
void COGOStoDlgC::refresh()
{
    if (m_application == nullptr)
        return;
    takeTarget();
    m_hz = getCurrentValueRetried(21);
    m_v = getCurrentValueRetried(22);
    m_hd = getCurrentValueRetried(32);
    m_measuredE = getCurrentValueRetried(81);
    m_measuredN = getCurrentValueRetried(82);
    m_measuredH = getCurrentValueRetried(83);
    char station[DEV_SYS_TEXT_SIZE] = {};
    if (devGetSysAscii(COGOSTO_STATION_TEXT, station) != 0)
        station[0] = '\0';
    m_stationId.assignNarrow(station);
    m_stationE = getCurrentValueRetried(84);
    m_stationN = getCurrentValueRetried(85);
    m_stationH = getCurrentValueRetried(86);
    m_instrumentHeight = devGetSysValueOr(COGOSTO_INSTRUMENT, INVALID_DOUBLE);

    // Target minus station. If either plane difference is missing, bearing and distance to the
    // target are missing too, and with them the angle to turn and the distance to go.
    const double dE = cogoStoDiff(m_targetE, m_stationE);
    const double dN = cogoStoDiff(m_targetN, m_stationN);
    const bool planar = cogoStoValid(dE) && cogoStoValid(dN);
    // East comes first, so the angle counts from north towards east: dE 10 and dN 10 give pi/4, dE
    // -10 and dN 0 give -pi/2. Negative bearings are fine, as angleToTurn() brings the difference
    // into range.
    m_bearingToTarget = planar ? std::atan2(dE, dN) : INVALID_DOUBLE;
    // The grid distance: the projection and height-reduction scales are
    // applied here once, the device leaves them out.
    m_reducedDistance = cogoStoValid(m_hd) && cogoStoValid(m_projectionPpm) && cogoStoValid(m_heightReductionPpm)
                            ? m_hd * (1.0 + (m_projectionPpm + m_heightReductionPpm) * 1e-6)
                            : INVALID_DOUBLE;
    m_distanceToTarget = planar ? std::sqrt(dE * dE + dN * dN) : INVALID_DOUBLE;
    m_angleToTurn = angleToTurn(m_bearingToTarget, m_hz, m_v, m_faceFlag != 0);
    m_distanceToGo = cogoStoDiff(m_distanceToTarget, m_reducedDistance);
    m_eastToGo = cogoStoDiff(m_targetE, m_measuredE);
    m_northToGo = cogoStoDiff(m_targetN, m_measuredN);
    m_heightToGo = cogoStoDiff(m_targetH, m_measuredH);
    // Works on the members bound in the constructor, so it must follow the readings of station,
    // target, position and angles above.
    m_graph->computeGraph();
    // Before a measurement the whole way counts as still to go. With dE 15 and dN 20 that is 25.0;
    // once measured, a reduced distance of 24.2 leaves 0.8. It has to precede the copy and the
    // words below, which use the value.
    if (m_noDistance != 0)
        m_distanceToGo = m_distanceToTarget;
    m_distanceShown = m_distanceToGo;
    directionWord(m_angleToTurn, COGOSTO_WORD_RIGHT, COGOSTO_WORD_LEFT, NO_WORD, false, m_angleWord);
    directionWord(m_distanceToGo, COGOSTO_WORD_MORE, COGOSTO_WORD_LESS, NO_WORD, false, m_distanceWord);
    directionWord(m_heightToGo, COGOSTO_WORD_MORE, COGOSTO_WORD_LESS, NO_WORD, false, m_heightWord);
}

// Stores the differences as they stand, without measuring or refreshing. False means nothing went
// into the job, either because the serial output is on or because storing failed; callers show the
// recorded box only on true.
bool COGOStoDlgC::record()
{
    BusyStateAdgC busy(COGOSTO_BUSY);
    busy.show();
    if (devGetStatusOr(COGOSTO_SERIAL, 0) != 0)
    {
        // Nothing goes into the job: the serial box says so, not the
        // recorded one.
        InfoRs232DlgC box;
        box.run();
    }
    else
    {
        FSCOGOStoResultC stored;
        char text[POINT_ID_BUFFER_SIZE] = {};
        // An id that cannot be converted is stored as an empty text rather than a partly filled
        // buffer.
        if (!m_list->getSelectedText()->toNarrow(text, sizeof text))
            text[0] = '\0';
        TimeStampT stamp;
        makeCurrentTimeStamp(stamp);
        stored.setTimeStamp(stamp);
        stored.setAppId(COGOApplC::PROGRAM_CODE);
        stored.setAppSubId(0);
        stored.setFlag(false);
        char job[DEV_SYS_TEXT_SIZE] = {};
        if (devGetSysAscii(COGOSTO_JOB_TEXT, job) != 0)
            job[0] = '\0';
        stored.setJobName(job);
        stored.setPointId(text);
        // The record's own names: the target's height is its design
        // height, the reflector height its target height.
        stored.setDesignHeight(m_targetH);
        stored.setTargetHeight(m_reflectorHeight);
        stored.setDistanceDifference(m_distanceToGo);
        stored.setHeightDifference(m_heightToGo);
        stored.setAngleDifference(m_angleToTurn);
        // Leaves before the distance is cleared, so the measurement is still there after the
        // memory box.
        if (!stored.store())
        {
            IntMemoryFullDlgC box;
            box.run();
            return false;
        }
        devBeepLong();
    }
    // A recorded distance must not count for the next point; while tracking runs it is left alone.
    // This is also done when the serial box was shown.
    if (devGetStatusOr(COGOSTO_TRACKING, 0) == 0)
        clearDistanceMeasurement();
    return devGetStatusOr(COGOSTO_SERIAL, 0) == 0;
}

// Takes over the caller's command: it is deleted and replaced by a no-operation, so the input
// counts as handled.
void COGOStoDlgC::measure(CommandC*& command)
{
    delete command;
    command = new NopCmdC();
    // Set whatever the outcome and not set back afterwards. From here on the distance to go
    // depends on the device's distance and is missing when the device has none.
    m_noDistance = 0;
    runDistanceMeasurement(0);
    refresh();
}

void COGOStoDlgC::measureAndRecord(CommandC*& command)
{
    delete command;
    command = new NopCmdC();
    m_noDistance = 0;
    // Records only after a measurement that returned 1; otherwise the values are just read again.
    if (runDistanceMeasurement(0) == 1)
    {
        // record() stores the members, so they must first follow the new measurement.
        refresh();
        if (record())
        {
            COGORecordDlgC box;
            box.run();
        }
    }
    // Needed a second time because record() may have cleared the distance, and also covers the
    // failed measurement.
    refresh();
}

// Replaces this dialog by the result dialog of the same task. Without an application, or for a
// task that has no result dialog, the command stays null and no replacement is asked for.
void COGOStoDlgC::back(CommandC*& command)
{
    delete command;
    command = nullptr;
    if (m_application == nullptr)
        return;
    const COGO_TASK task = m_application->m_task;
    if (CogoResDlgC::dialogIdOf(task) == 0)
        return;
    FixStringT title;
    if (const TEXT_ID text = CogoResDlgC::titleOf(task); text != 0)
        title.loadText(text);
    auto* replace = new DlgCmdC();
    replace->setOperation(new CogoResDlgC(m_application, task, title), DLG_OP_REPLACE);
    command = replace;
}

void COGOStoDlgC::userKey(std::int32_t code, CommandC*& command)
{
    UserKeyFunctionsIC* functions = UserKeyFunctionsIC::instance();
    const std::int32_t function = functions != nullptr ? functions->getUserKeyFunction(code) : 0;
    // A function assigned to the key takes precedence and supplies the command itself. Without the
    // service or an assignment, the key switches the EDM target mode and the values are read
    // again.
    if (functions != nullptr && function != 0)
    {
        functions->runQuickFunction(function, COGOApplC::PROGRAM_CODE, command);
        return;
    }
    toggleEdmTargetMode(COGOApplC::PROGRAM_CODE, true, false);
    command = new NopCmdC();
    refresh();
}

void COGOStoDlgC::handleEvent(EventC* event, CommandC*& command)
{
    // Sorts the event first and may already set a command; the branches below build on both.
    const MeasuringEventT what = measuringEventOf(*this, event, command);
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    const std::int32_t code = key != nullptr ? key->getKeyCode() : 0;
    switch (what)
    {
    case MEASURING_MEASUREMENT:
        // The answer to a measurement goes up as it is.
        if (command == nullptr)
        {
            refresh();
            command = new NopCmdC();
        }
        return;
    case MEASURING_TRIGGER_2: measure(command); break;
    case MEASURING_TRIGGER_1: measureAndRecord(command); break;
    case MEASURING_KEY:
        if (code == KEY_ESC)
            back(command);
        else if (code == KEY_USER1 || code == KEY_USER2)
            userKey(code, command);
        break;
    case MEASURING_NONE:
        // Another point chosen in the list (the only adget stepping with
        // left and right here): every value follows at once.
        if (code == KEY_LEFT || code == KEY_RIGHT)
            refresh();
        break;
    default: break;
    }
    measuringFinish(*this, what, command);
}

void COGOStoDlgC::filterCommand(CommandC*& command)
{
    // Only user commands come from this dialog's own fields and softkeys; the base class handles
    // the rest, including null.
    if (command == nullptr || command->getKind() != CMD_KIND_USER)
    {
        UserDialogAdgC::filterCommand(command);
        return;
    }
    // Read before the delete, since the command holds the sender. The no-operation set next is the
    // answer for branches that supply no other command.
    const EventHandlerC* from = command->getTarget();
    delete command;
    command = new NopCmdC();
    if (from == m_reflectorField)
    {
        // The device gets the new height before refresh() reads its values again.
        devSetSysValue(COGOSTO_REFLECTOR, m_reflectorHeight, false);
        refresh();
        return;
    }
    if (from == m_measuredHeightField)
    {
        refresh();
        return;
    }
    if (from != m_softkeys)
        return;
    switch (m_softkeys->getPressedSoftkey())
    {
    case KEY_MEASURE: measure(command); break;
    case KEY_MEASURE_RECORD: measureAndRecord(command); break;
    case KEY_RECORD:
        if (record())
        {
            COGORecordDlgC box;
            box.run();
        }
        break;
    case KEY_EDM:
    {
        // The no-operation from above is deleted here because the pointer is about to be
        // overwritten. Without the settings service a null application is passed on, together with
        // the key's id.
        delete command;
        SettingsServicesIC* settings = SettingsServicesIC::instance();
        command = startOrNotAvailable(settings != nullptr ? settings->createEdmSetupAppl(COGOApplC::PROGRAM_CODE, 0)
                                                          : nullptr,
                                      KEY_EDM);
        break;
    }
    case KEY_BACK: back(command); break;
    default: break;
    }
}
