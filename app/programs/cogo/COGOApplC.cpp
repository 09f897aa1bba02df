/*
 * Holds the working values shared by the ten COGO tasks and takes them from input through
 * calculation to the job. A field number leads through a table to a task and a point, which a
 * search or a measurement then fills. The calc methods read those members and write their solution
 * back into others, where the record methods expect it. recordTask() prepares the result's points
 * first and then lets cogoRecordTask() store entry and result. Because the tasks use the same
 * members, values last until they are overwritten or resetTaskState() runs.
 */
#include "app/programs/cogo/COGOApplC.h"

#include <initializer_list>
#include <iterator>
#include <memory>

#include "app/framework/ApplCmdC.h"
#include "app/framework/CommandC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DialogAdgC.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/menus/FncDlgC.h"
#include "app/programs/cogo/COGODlgC.h"
#include "app/programs/cogo/CogoCalc.h"
#include "app/programs/cogo/CogoPointChecks.h"
#include "app/programs/cogo/CogoRecords.h"
#include "app/services/COGOBadCrdDlgC.h"
#include "app/services/COGOCalDlgC.h"
#include "app/services/CheckCal1DlgC.h"
#include "app/services/PlaneOffsetCalc.h"
#include "app/services/PointIds.h"
#include "app/services/PointRecords.h"
#include "app/storage/FSBBEntC.h"
#include "app/storage/FSBDEntC.h"
#include "app/storage/FSDDEntC.h"
#include "app/storage/FSDOEntC.h"
#include "app/storage/FSDOResultC.h"
#include "app/storage/FSExtenEntC.h"
#include "app/storage/FSFPEntC.h"
#include "app/storage/FSInvResultC.h"
#include "app/storage/FSSPDOEntC.h"
#include "app/storage/FSTraEntC.h"
#include "app/storage/FSXXYYResultC.h"
#include "app/storage/FSXYResultC.h"

namespace
{
constexpr unsigned short COGOAPPL_SETUP_TITLE = 259;
// The value ids under which takeMeasured() reads the current target's easting, northing and
// height.
constexpr unsigned short COGOAPPL_TARGET_E = 81;
constexpr unsigned short COGOAPPL_TARGET_N = 82;
constexpr unsigned short COGOAPPL_TARGET_H = 83;
// The item filter of the point search (mask 61).
constexpr std::int32_t COGOAPPL_FILTER_KIND = 2;
// The function-key menu's coding sub-id.
constexpr std::uint8_t COGOAPPL_FNC_CODING_SUB_ID = 48;
// Task names as the records keep them (also the fixed points' codes).
constexpr unsigned short COGOAPPL_TEXT_TRAVERSE = 11450;
constexpr unsigned short COGOAPPL_TEXT_BB = 11451;
constexpr unsigned short COGOAPPL_TEXT_BD = 11452;
constexpr unsigned short COGOAPPL_TEXT_DD = 11453;
constexpr unsigned short COGOAPPL_TEXT_FP = 11454;
constexpr unsigned short COGOAPPL_TEXT_SPDO = 11456;
constexpr unsigned short COGOAPPL_TEXT_EXTENSION = 11457;

// Indexed by field number minus 1, so the order must follow the COGO_FIELD values. Each row gives
// the task, the point number within it and whether a picked point's height is taken over. Field 3,
// for example, is row 2: point 1 of the traverse, plan position only.
const CogoFieldT COGOAPPL_FIELDS[COGOApplC::FIELD_COUNT] = {
    {COGO_TASK_INVERSE, 1, true},
    {COGO_TASK_INVERSE, 2, true},
    {COGO_TASK_TRAVERSE, 1, false},
    {COGO_TASK_BEARING_BEARING, 1, false},
    {COGO_TASK_BEARING_BEARING, 2, false},
    {COGO_TASK_BEARING_DISTANCE, 1, false},
    {COGO_TASK_BEARING_DISTANCE, 2, false},
    {COGO_TASK_DISTANCE_DISTANCE, 1, false},
    {COGO_TASK_DISTANCE_DISTANCE, 2, false},
    {COGO_TASK_FOUR_POINTS, 1, false},
    {COGO_TASK_FOUR_POINTS, 2, false},
    {COGO_TASK_FOUR_POINTS, 3, false},
    {COGO_TASK_FOUR_POINTS, 4, false},
    {COGO_TASK_DISTANCE_OFFSET, 1, false},
    {COGO_TASK_DISTANCE_OFFSET, 2, false},
    {COGO_TASK_DISTANCE_OFFSET, 3, false},
    {COGO_TASK_POINT_BY_DISTANCE_OFFSET, 1, false},
    {COGO_TASK_POINT_BY_DISTANCE_OFFSET, 2, false},
    {COGO_TASK_EXTENSION, 1, false},
    {COGO_TASK_EXTENSION, 2, false},
    {COGO_TASK_PLANE_OFFSET, 1, true},
    {COGO_TASK_PLANE_OFFSET, 2, true},
    {COGO_TASK_PLANE_OFFSET, 3, true},
    {COGO_TASK_PLANE_OFFSET, 4, true},
};

// How many input points each task has, by task number.
constexpr int COGOAPPL_POINT_COUNT[] = {2, 1, 2, 2, 2, 4, 3, 2, 2, 4};

// Height and tag of the point stay as they were, since a plan solution has neither.
void cogoApplSetPlan(CoordPointC& point, const PlanCoordPointC& plan)
{
    point.setEast(plan.getEast());
    point.setNorth(plan.getNorth());
}

void cogoApplClearPlan(CoordPointC& point)
{
    point.setEast(INVALID_DOUBLE);
    point.setNorth(INVALID_DOUBLE);
}

double cogoApplTarget(unsigned short id)
{
    // devGetSysValue() fills two variables; only the second is used here.
    double display = INVALID_DOUBLE;
    double value = INVALID_DOUBLE;
    // A failed read leaves the value missing, which the caller's checks see.
    devGetSysValue(id, VALUE_CURRENT, display, value);
    return value;
}

// A language text in its 8-bit record form.
void cogoApplText(unsigned short id, char (&out)[COGO_NARROW_SIZE])
{
    FixStringT text;
    text.loadText(id);
    cogoNarrow(text, out);
}
} // namespace

COGOApplC::COGOApplC()
    : SetupFirstApplC(COGOAPPL_SETUP_TITLE, PROGRAM_CODE), m_fpDistance1(0.0), m_fpDistance2(0.0),
      m_bearing1(INVALID_DOUBLE), m_bearing2(INVALID_DOUBLE), m_inverseAngle(INVALID_DOUBLE), m_grade(INVALID_DOUBLE), m_distance(INVALID_DOUBLE), m_offset(0.0),
      m_slopeDistance(INVALID_DOUBLE), m_heightDiff(INVALID_DOUBLE), m_distance1(INVALID_DOUBLE),
      m_distance2(INVALID_DOUBLE), m_planeDistance(INVALID_DOUBLE),
      m_planeAxis(INVALID_DOUBLE, INVALID_DOUBLE, INVALID_DOUBLE, 0), m_currentDialogId(-1), m_measureFlag(1),
      m_pickedPointLoaded(0), m_searchPending(0), m_searchField(0), m_task(COGO_TASK_INVERSE), m_distanceMeasured(0), m_planeTest(0.0)
{
    // Creates the point ids and clears the points. The initialisers above are still needed for
    // what the reset leaves alone, such as m_task, m_searchPending, m_currentDialogId and
    // m_planeTest.
    resetTaskState();
}

COGOApplC::~COGOApplC()
{
    // The dialogs are built with this application's address, so they have to go before its points
    // and ids do. The base destructor would be too late, as the members are destroyed before it
    // runs.
    deleteDialogs();
}

// ---- Life cycle ----

DialogAdgC* COGOApplC::createFirstDialog()
{
    return new COGODlgC(this);
}

void COGOApplC::resumeParked()
{
    // Called by start() only while a dialog is parked. Without a pending search it changes
    // nothing, for instance on the way back from the function-key menu.
    takeSearchResult();
}

void COGOApplC::onKeyLeft(const KeyEvtC& key, CommandC*& command)
{
    if (key.getKeyCode() != KEY_SYSTEM)
    {
        SetupFirstApplC::onKeyLeft(key, command);
        return;
    }
    auto* open = new DlgCmdC();
    // Opened, whereas the base method's answer to ESC replaces the dialog.
    open->setOperation(new FncDlgC(PROGRAM_CODE, PROGRAM_CODE, COGOAPPL_FNC_CODING_SUB_ID), DLG_OP_OPEN);
    open->setExecutor(this);
    command = open;
}

// Leaves the task, a pending search and the result ids untouched, so these carry over into the
// next input.
void COGOApplC::resetTaskState()
{
    // Four successive ids, each past the ids the job already uses.
    setNextFreePointId(m_pointId1, 0, false);
    FixStringT* ids[4] = {&m_pointId1, &m_pointId2, &m_pointId3, &m_pointId4};
    for (int i = 1; i < 4; ++i)
    {
        // Starting from the predecessor after its check keeps the ids in sequence. With point 1 at
        // 12 the second starts as 13; if the check moves it on to 15, the third starts as 16.
        ids[i]->assign(*ids[i - 1]);
        incrementPointIdString(*ids[i], true);
        checkDoublePointId(*ids[i], 0, false, false);
    }
    m_fromPointId.clear();
    m_taskTitle.clear();
    for (CoordPointC* point : {&m_point1, &m_point2, &m_point3, &m_point4, &m_point5})
        *point = CoordPointC(INVALID_DOUBLE, INVALID_DOUBLE, INVALID_DOUBLE, 0);
    // The four-point distances and the offset start at 0.0, a value the calculations can use as it
    // is. Bearings and the other distances start at INVALID_DOUBLE and count as missing until they
    // are entered or computed.
    m_fpDistance1 = 0.0;
    m_fpDistance2 = 0.0;
    m_bearing1 = INVALID_DOUBLE;
    m_bearing2 = INVALID_DOUBLE;
    m_inverseAngle = INVALID_DOUBLE;
    m_grade = INVALID_DOUBLE;
    m_distance = INVALID_DOUBLE;
    m_offset = 0.0;
    m_slopeDistance = INVALID_DOUBLE;
    m_heightDiff = INVALID_DOUBLE;
    m_distance1 = INVALID_DOUBLE;
    m_distance2 = INVALID_DOUBLE;
    m_footPoint = PlanCoordPointC();
    m_planeDistance = INVALID_DOUBLE;
    m_planeAxis = CoordPointC(INVALID_DOUBLE, INVALID_DOUBLE, INVALID_DOUBLE, 0);
    m_searchField = 0;
    m_pickedPointLoaded = 0;
}

const CogoFieldT* COGOApplC::fieldInfo(COGO_FIELD field)
{
    // Fields count from 1. The value 0, which m_searchField has after a reset, gives null, as does
    // anything above FIELD_COUNT.
    return field >= 1 && field <= FIELD_COUNT ? &COGOAPPL_FIELDS[field - 1] : nullptr;
}

CoordPointC* COGOApplC::inputPoint(int number)
{
    // The pointer leads to the member itself, so writing through it changes the task's state.
    CoordPointC* points[5] = {&m_point1, &m_point2, &m_point3, &m_point4, &m_point5};
    return number >= 1 && number <= 5 ? points[number - 1] : nullptr;
}

FixStringT* COGOApplC::inputPointId(int number)
{
    // There are five points but only four ids: number 5 gives null here although inputPoint(5) is
    // valid. Point 5 holds a computed position, whose id is kept in m_resultPointId1.
    FixStringT* ids[4] = {&m_pointId1, &m_pointId2, &m_pointId3, &m_pointId4};
    return number >= 1 && number <= 4 ? ids[number - 1] : nullptr;
}

CoordPointC* COGOApplC::fieldPoint(COGO_FIELD field)
{
    const CogoFieldT* info = fieldInfo(field);
    return info != nullptr ? inputPoint(info->point) : nullptr;
}

FixStringT* COGOApplC::fieldPointId(COGO_FIELD field)
{
    const CogoFieldT* info = fieldInfo(field);
    return info != nullptr ? inputPointId(info->point) : nullptr;
}

// ---- The point search and the picked point ----

void COGOApplC::startPointSearch(CommandC*& command, const FixStringT& pattern, bool offerEntry)
{
    // The caller's command is deleted and replaced by the one that starts the search.
    // m_searchPending then tells takeSearchResult(), when the program resumes, that there is a
    // result to fetch.
    delete command;
    command = new ApplCmdC(0);
    m_pointLookup.startSearch(command, pattern, PROGRAM_CODE, true, COGOAPPL_FILTER_KIND, offerEntry, false);
    m_searchPending = 1;
}

void COGOApplC::searchInputPoint(CommandC*& command)
{
    // m_searchField must be set beforehand, since it supplies the pattern here and later decides
    // which point receives the result. With no field the pattern is empty.
    const FixStringT* id = fieldPointId(m_searchField);
    startPointSearch(command, id != nullptr ? *id : FixStringT(), true);
}

void COGOApplC::searchInputPointById(CommandC*& command)
{
    // Differs from searchInputPoint() only in the last argument, which does not offer the entry of
    // a new point.
    const FixStringT* id = fieldPointId(m_searchField);
    startPointSearch(command, id != nullptr ? *id : FixStringT(), false);
}

void COGOApplC::listAllPoints(CommandC*& command)
{
    FixStringT all;
    all.assignNarrow("*");
    startPointSearch(command, all, false);
}

void COGOApplC::takeSearchResult()
{
    if (m_searchPending == 0)
        return;
    // Cleared before loading, so a result is taken once even if it turns out to be unusable.
    m_searchPending = 0;
    m_pickedPointLoaded = loadPickedPoint() ? 1 : 0;
    // Runs whether or not a point was loaded, on the points as they now stand.
    checkIdenticalPoints();
}

bool COGOApplC::loadPickedPoint()
{
    FixStringT id;
    m_pointLookup.takeResult(&id);
    const FSRecordRefT ref = m_pointLookup.readFoundPoint();
    if (!ref.isValid())
        return false;
    double easting = INVALID_DOUBLE;
    double northing = INVALID_DOUBLE;
    double height = INVALID_DOUBLE;
    std::int32_t source = 0;
    char recordId[COGO_NARROW_SIZE] = {};
    // The id read from the record takes precedence over the one the search returned.
    if (readPointRecord(ref, recordId, &easting, &northing, &height, nullptr, nullptr, &source, false))
        id.assignNarrow(recordId);
    const CogoFieldT* info = fieldInfo(m_searchField);
    const bool space = info != nullptr && info->task == COGO_TASK_PLANE_OFFSET;
    // Only the plane task insists on a height. A point at 100, 200 without a height is refused
    // there but accepted for the inverse, whose point then gets INVALID_DOUBLE as its height.
    if (!isValidDouble(easting) || !isValidDouble(northing) || (space && !isValidDouble(height)))
    {
        COGOBadCrdDlgC box;
        box.run();
        return false;
    }
    // Without an id or a field there is nowhere to store the point, yet it counts as loaded. Past
    // this line info is not null, and the table's point numbers run from 1 to 4, so both lookups
    // below give a valid pointer.
    if (id.isEmpty() || info == nullptr)
        return true;
    inputPointId(info->point)->assign(id);
    CoordPointC& point = *inputPoint(info->point);
    point.setEast(easting);
    point.setNorth(northing);
    // The plan tasks keep the point's height as it was.
    if (info->space)
        point.setHeight(height);
    // The tag keeps where the coordinates came from; takeMeasured() sets SOURCE_MEASURED in the
    // same place.
    point.setTag(source);
    return true;
}

bool COGOApplC::checkIdenticalPoints()
{
    // The four-point task accepts coinciding points, and the plane task has a check of its own for
    // its first three. The pairs below serve the remaining tasks and the case without a field.
    const CogoFieldT* info = fieldInfo(m_searchField);
    if (info != nullptr && info->task == COGO_TASK_FOUR_POINTS)
        return true;
    if (info != nullptr && info->task == COGO_TASK_PLANE_OFFSET)
        return cogoCheckDistinctPlanePoints({&m_point1, &m_point2, &m_point3}, {&m_pointId1, &m_pointId2, &m_pointId3});
    // Points 3 and 4 are not compared with each other; points the task does
    // not use take part with what earlier tasks left in them.
    static constexpr int PAIRS[5][2] = {{1, 2}, {1, 3}, {1, 4}, {2, 3}, {2, 4}};
    for (const auto& pair : PAIRS)
    {
        CoordPointC& a = *inputPoint(pair[0]);
        CoordPointC& b = *inputPoint(pair[1]);
        // The qualified call compares in plan only. Points at 100, 200 with heights 5 and 9
        // therefore count as the same.
        if (!a.PlanCoordPointC::isNear(b, SAME_POINT))
            continue;
        // Both points lose their plan position and id, so both have to be entered again; their
        // heights stay. The first pair found ends the check, so one call shows at most one box.
        cogoApplClearPlan(a);
        cogoApplClearPlan(b);
        inputPointId(pair[0])->clear();
        inputPointId(pair[1])->clear();
        CheckCal1DlgC box;
        box.run();
        return false;
    }
    return true;
}

// ---- Measured points ----

bool COGOApplC::takeMeasured(COGO_TASK task, int number)
{
    // The count table's largest entry is 4, so a number that passes has a point behind it. The
    // task is used as an index and must itself be one of the ten.
    if (number < 1 || number > COGOAPPL_POINT_COUNT[task])
        return false;
    CoordPointC& point = *inputPoint(number);
    point.setEast(cogoApplTarget(COGOAPPL_TARGET_E));
    point.setNorth(cogoApplTarget(COGOAPPL_TARGET_N));
    // The other tasks keep the height the point already had, as they do with a picked point.
    if (task == COGO_TASK_INVERSE || task == COGO_TASK_PLANE_OFFSET)
        point.setHeight(cogoApplTarget(COGOAPPL_TARGET_H));
    point.setTag(SOURCE_MEASURED);
    // Only the plane task looks at the coordinates. For the others true means just that the number
    // was in range; a value that could not be read is INVALID_DOUBLE in the point.
    return task != COGO_TASK_PLANE_OFFSET || checkMeasuredPoint(point);
}

// This and the next nine members only fix the task, which also fixes the permitted numbers: the
// traverse takes 1 alone, the four-point task 1 to 4.
bool COGOApplC::takeMeasuredInverse(int number)
{
    return takeMeasured(COGO_TASK_INVERSE, number);
}

bool COGOApplC::takeMeasuredTraverse(int number)
{
    return takeMeasured(COGO_TASK_TRAVERSE, number);
}

bool COGOApplC::takeMeasuredBB(int number)
{
    return takeMeasured(COGO_TASK_BEARING_BEARING, number);
}

bool COGOApplC::takeMeasuredBD(int number)
{
    return takeMeasured(COGO_TASK_BEARING_DISTANCE, number);
}

bool COGOApplC::takeMeasuredDD(int number)
{
    return takeMeasured(COGO_TASK_DISTANCE_DISTANCE, number);
}

bool COGOApplC::takeMeasuredFP(int number)
{
    return takeMeasured(COGO_TASK_FOUR_POINTS, number);
}

bool COGOApplC::takeMeasuredDO(int number)
{
    return takeMeasured(COGO_TASK_DISTANCE_OFFSET, number);
}

bool COGOApplC::takeMeasuredSPDO(int number)
{
    return takeMeasured(COGO_TASK_POINT_BY_DISTANCE_OFFSET, number);
}

bool COGOApplC::takeMeasuredExtension(int number)
{
    return takeMeasured(COGO_TASK_EXTENSION, number);
}

bool COGOApplC::takeMeasuredPlanePoint(int number)
{
    return takeMeasured(COGO_TASK_PLANE_OFFSET, number);
}

bool COGOApplC::takeMeasuredField(COGO_FIELD field)
{
    const CogoFieldT* info = fieldInfo(field);
    // An unknown field counts as success, with nothing taken.
    if (info == nullptr)
        return true;
    const bool taken = takeMeasured(info->task, info->point);
    // Only the plane's take can refuse a point.
    return info->task != COGO_TASK_PLANE_OFFSET || taken;
}

bool COGOApplC::checkMeasuredPoint(CoordPointC& point)
{
    if (point.isValid3D())
        return true;
    // One missing coordinate clears all three, so no half-measured point stays in the plane's
    // input.
    point.setEast(INVALID_DOUBLE);
    point.setNorth(INVALID_DOUBLE);
    point.setHeight(INVALID_DOUBLE);
    COGOBadCrdDlgC box;
    box.run();
    return false;
}

// ---- The tasks ----

bool COGOApplC::calcFailed()
{
    // The result is false in every case, which lets the calc methods write "ok || calcFailed()":
    // the box appears only after a failure, and the caller still gets false.
    COGOCalDlgC box;
    box.run();
    return false;
}

bool COGOApplC::calcInverse()
{
    CogoInverseT result;
    const bool ok = cogoInverse(m_point1, m_point2, result);
    // Taken over even after a failure, so no value of an earlier inverse stays behind under the
    // new points. The other calc methods treat their solution in the same way.
    m_bearing1 = result.bearing;
    m_distance = result.distance;
    m_heightDiff = result.heightDiff;
    m_slopeDistance = result.slopeDistance;
    m_grade = result.grade;
    return ok || calcFailed();
}

bool COGOApplC::calcTraverse()
{
    PlanCoordPointC out;
    const bool ok = cogoTraverse(m_point1, m_bearing1, m_distance, m_offset, out);
    // The solution goes into the point after the last input: point 2 here, 3 after two inputs, 4
    // after three and 5 after four. The result methods read it from there, so a change of place
    // has to be made in both.
    cogoApplSetPlan(m_point2, out);
    return ok || calcFailed();
}

bool COGOApplC::calcBB()
{
    PlanCoordPointC out;
    const bool ok = cogoBearingBearing(m_point1, m_bearing1, m_point2, m_bearing2, out);
    cogoApplSetPlan(m_point3, out);
    return ok || calcFailed();
}

bool COGOApplC::calcBD()
{
    PlanCoordPointC first;
    PlanCoordPointC second;
    // The bearing starts at point 1 and the distance at point 2, hence m_bearing1 with
    // m_distance2. The two solutions go into points 3 and 4.
    const bool ok = cogoBearingDistance(m_point1, m_bearing1, m_point2, m_distance2, first, second);
    cogoApplSetPlan(m_point3, first);
    cogoApplSetPlan(m_point4, second);
    return ok || calcFailed();
}

bool COGOApplC::calcDD()
{
    PlanCoordPointC first;
    PlanCoordPointC second;
    const bool ok = cogoDistanceDistance(m_point1, m_distance1, m_point2, m_distance2, first, second);
    cogoApplSetPlan(m_point3, first);
    cogoApplSetPlan(m_point4, second);
    return ok || calcFailed();
}

bool COGOApplC::calcFP()
{
    PlanCoordPointC out;
    const bool ok = cogoFourPoints(m_point1, m_point2, m_point3, m_point4, out);
    cogoApplSetPlan(m_point5, out);
    // Its input dialog tells the operator.
    return ok;
}

bool COGOApplC::calcDO()
{
    PlanCoordPointC foot;
    // m_distance and m_offset are results here, whereas calcSPDO() and calcTraverse() read them as
    // input. Values entered for those tasks are overwritten.
    const bool ok = cogoDistanceOffset(m_point1, m_point2, m_point3, foot, m_distance, m_offset);
    cogoApplSetPlan(m_point4, foot);
    return ok || calcFailed();
}

bool COGOApplC::calcSPDO()
{
    PlanCoordPointC out;
    // The solution goes into point 3 like other two-point tasks; the foot on the line is kept
    // apart in m_footPoint.
    const bool ok = cogoPointByDistanceOffset(m_point1, m_point2, m_distance, m_offset, out, m_footPoint);
    cogoApplSetPlan(m_point3, out);
    return ok || calcFailed();
}

// Copies the chosen start into point 4, which the calculation takes as its third point. With ids
// A1 and A2 and A2 chosen, point 4 becomes a copy of point 2. An id that matches neither leaves
// point 4 without coordinates, so no start from an earlier run is used.
bool COGOApplC::calcLineExtension()
{
    // The start is chosen by id; point 1 when both ids are the same.
    if (m_fromPointId.equals(m_pointId1))
        m_point4 = m_point1;
    else if (m_fromPointId.equals(m_pointId2))
        m_point4 = m_point2;
    else
        m_point4 = CoordPointC(INVALID_DOUBLE, INVALID_DOUBLE, INVALID_DOUBLE, 0);
    // Point 3 is free for the solution because the task has only two input points and the start is
    // in point 4.
    PlanCoordPointC out;
    const bool ok = cogoLineExtension(m_point1, m_point2, m_point4, m_distance, out);
    cogoApplSetPlan(m_point3, out);
    return ok || calcFailed();
}

bool COGOApplC::calcPlaneOffset()
{
    // Its input dialog tells the operator.
    return computePlaneOffset(m_point1, m_point2, m_point3, m_point4, m_point5, m_planeDistance, m_planeAxis,
                              m_planeTest);
}

// ---- Entries ----

std::unique_ptr<FSFieldbookItemC> COGOApplC::makeEntry(COGO_TASK task) const
{
    // Copies the input members as they are now, so it has to run before another task or a reset
    // changes them. The caller owns the record.
    switch (task)
    {
    case COGO_TASK_TRAVERSE:
    {
        auto record = std::make_unique<FSTraEntC>();
        // The temporary CogoNarrowT lives until the end of the statement, so its text is valid
        // throughout the setter's call. The same holds for the other ids below.
        record->setFromPointId(CogoNarrowT(m_pointId1).text);
        record->setAzimuth(m_bearing1);
        record->setDistance(m_distance);
        record->setOffset(m_offset);
        return record;
    }
    case COGO_TASK_BEARING_BEARING:
    {
        auto record = std::make_unique<FSBBEntC>();
        record->setPointId1(CogoNarrowT(m_pointId1).text);
        record->setPointId2(CogoNarrowT(m_pointId2).text);
        record->setAzimuth1(m_bearing1);
        record->setAzimuth2(m_bearing2);
        return record;
    }
    case COGO_TASK_BEARING_DISTANCE:
    {
        auto record = std::make_unique<FSBDEntC>();
        record->setPointId1(CogoNarrowT(m_pointId1).text);
        record->setPointId2(CogoNarrowT(m_pointId2).text);
        record->setAzimuth(m_bearing1);
        // The distance belonging to point 2, the same member calcBD() computes with; m_distance
        // plays no part in this task.
        record->setDistance(m_distance2);
        return record;
    }
    case COGO_TASK_DISTANCE_DISTANCE:
    {
        auto record = std::make_unique<FSDDEntC>();
        record->setPointId1(CogoNarrowT(m_pointId1).text);
        record->setPointId2(CogoNarrowT(m_pointId2).text);
        record->setDistance1(m_distance1);
        record->setDistance2(m_distance2);
        return record;
    }
    case COGO_TASK_FOUR_POINTS:
    {
        auto record = std::make_unique<FSFPEntC>();
        record->setPointId1(CogoNarrowT(m_pointId1).text);
        record->setPointId2(CogoNarrowT(m_pointId2).text);
        record->setPointId3(CogoNarrowT(m_pointId3).text);
        record->setPointId4(CogoNarrowT(m_pointId4).text);
        record->setOffset1(m_fpDistance1);
        record->setOffset2(m_fpDistance2);
        char label[COGO_NARROW_SIZE] = {};
        cogoApplText(COGOAPPL_TEXT_FP, label);
        record->setTaskLabel(label);
        return record;
    }
    case COGO_TASK_DISTANCE_OFFSET:
    {
        auto record = std::make_unique<FSDOEntC>();
        record->setLineStartId(CogoNarrowT(m_pointId1).text);
        record->setLineEndId(CogoNarrowT(m_pointId2).text);
        record->setPointId(CogoNarrowT(m_pointId3).text);
        // Distance and offset are missing from this entry because the task computes them;
        // makeDOResult() records them.
        return record;
    }
    case COGO_TASK_POINT_BY_DISTANCE_OFFSET:
    {
        auto record = std::make_unique<FSSPDOEntC>();
        record->setLineStartId(CogoNarrowT(m_pointId1).text);
        record->setLineEndId(CogoNarrowT(m_pointId2).text);
        record->setDistance(m_distance);
        record->setOffset(m_offset);
        return record;
    }
    case COGO_TASK_EXTENSION:
    {
        auto record = std::make_unique<FSExtenEntC>();
        record->setLineStartId(CogoNarrowT(m_pointId1).text);
        record->setLineEndId(CogoNarrowT(m_pointId2).text);
        // The id of the chosen start, by which calcLineExtension() picks point 1 or 2.
        record->setThirdPointId(CogoNarrowT(m_fromPointId).text);
        record->setExtension(m_distance);
        return record;
    }
    default:
        // The inverse's result is its only record; the plane task's entry
        // is the shared one (CogoRecords).
        return nullptr;
    }
}

bool COGOApplC::storeEntryOf(COGO_TASK task)
{
    std::unique_ptr<FSFieldbookItemC> record = makeEntry(task);
    // The null test comes first, so a task without an entry here gives false and nothing is
    // written. The record is freed on return either way.
    return record != nullptr && cogoWriteRecord(*record);
}

// This and the following entry members take no argument so that they share one signature, which
// the table for recordTask() needs.
bool COGOApplC::storeTraEntry()
{
    return storeEntryOf(COGO_TASK_TRAVERSE);
}

bool COGOApplC::storeBBEntry()
{
    return storeEntryOf(COGO_TASK_BEARING_BEARING);
}

bool COGOApplC::storeBDEntry()
{
    return storeEntryOf(COGO_TASK_BEARING_DISTANCE);
}

bool COGOApplC::storeDDEntry()
{
    return storeEntryOf(COGO_TASK_DISTANCE_DISTANCE);
}

bool COGOApplC::storeFPEntry()
{
    return storeEntryOf(COGO_TASK_FOUR_POINTS);
}

bool COGOApplC::storeDOEntry()
{
    return storeEntryOf(COGO_TASK_DISTANCE_OFFSET);
}

bool COGOApplC::storeSPDOEntry()
{
    return storeEntryOf(COGO_TASK_POINT_BY_DISTANCE_OFFSET);
}

bool COGOApplC::storeExtenEntry()
{
    return storeEntryOf(COGO_TASK_EXTENSION);
}

bool COGOApplC::storePlaneOffsetEntry()
{
    return cogoWritePlaneOffsetEntry(m_pointId1, m_pointId2, m_pointId3, m_pointId4);
}

// ---- Results ----

bool COGOApplC::storeInverseResult()
{
    // Written with cogoStoreEntry() and not cogoWriteRecord() like the others, because
    // recordTask() calls this outside the transaction run by cogoRecordTask().
    FSInvResultC record;
    record.setFromPointId(CogoNarrowT(m_pointId1).text);
    record.setToPointId(CogoNarrowT(m_pointId2).text);
    record.setGrade(m_grade);
    record.setHorizontalDistance(m_distance);
    record.setAzimuth(m_bearing1);
    record.setSlopeDistance(m_slopeDistance);
    record.setHeightDifference(m_heightDiff);
    return cogoStoreEntry(record);
}

bool COGOApplC::makePointResult(ResultT& out) const
{
    // Chosen by the task, not by its title, which changes with the
    // language.
    const CoordPointC* point = nullptr;
    unsigned short textId = 0;
    // Each case names the member into which the task's calc method put its solution, with the text
    // stored beside it. Distance-offset, plane and inverse have no case, so they end with a null
    // point and false.
    switch (m_task)
    {
    case COGO_TASK_TRAVERSE:
        point = &m_point2;
        textId = COGOAPPL_TEXT_TRAVERSE;
        break;
    case COGO_TASK_BEARING_BEARING:
        point = &m_point3;
        textId = COGOAPPL_TEXT_BB;
        break;
    case COGO_TASK_FOUR_POINTS:
        point = &m_point5;
        textId = COGOAPPL_TEXT_FP;
        break;
    case COGO_TASK_POINT_BY_DISTANCE_OFFSET:
        point = &m_point3;
        textId = COGOAPPL_TEXT_SPDO;
        break;
    case COGO_TASK_EXTENSION:
        point = &m_point3;
        textId = COGOAPPL_TEXT_EXTENSION;
        break;
    case COGO_TASK_BEARING_DISTANCE:
    case COGO_TASK_DISTANCE_DISTANCE:
        // One solution of the intersections.
        if (!m_resultPointId1.isEmpty())
        {
            // With an empty result id the point stays null and nothing is stored. A single
            // solution is read from point 3, even if point 4 holds one too.
            point = &m_point3;
            textId = m_task == COGO_TASK_BEARING_DISTANCE ? COGOAPPL_TEXT_BD : COGOAPPL_TEXT_DD;
        }
        break;
    default:
        break;
    }
    // A task without a point result stores nothing.
    if (point == nullptr)
        return false;
    // The text is loaded before the record and the point entry below, which both use it.
    cogoApplText(textId, out.code);
    auto record = std::make_unique<FSXYResultC>();
    record->setTaskLabel(out.code);
    record->setPointId(CogoNarrowT(m_resultPointId1).text);
    record->setEasting(point->getEast());
    record->setNorthing(point->getNorth());
    out.record = std::move(record);
    // Refers to the id by its address, so the result may be used only while this application
    // exists.
    out.points[0] = {&m_resultPointId1, point->getEast(), point->getNorth(), out.code};
    out.count = 1;
    return true;
}

void COGOApplC::makeTwoPointResult(ResultT& out) const
{
    if (m_task == COGO_TASK_BEARING_DISTANCE)
        cogoApplText(COGOAPPL_TEXT_BD, out.code);
    else if (m_task == COGO_TASK_DISTANCE_DISTANCE)
        cogoApplText(COGOAPPL_TEXT_DD, out.code);
    auto record = std::make_unique<FSXXYYResultC>();
    record->setTaskLabel(out.code);
    record->setPointId1(CogoNarrowT(m_resultPointId1).text);
    // Point 3 goes with the first result id and point 4 with the second, in the record as well as
    // in the two entries below.
    record->setEasting1(m_point3.getEast());
    record->setNorthing1(m_point3.getNorth());
    record->setPointId2(CogoNarrowT(m_resultPointId2).text);
    record->setEasting2(m_point4.getEast());
    record->setNorthing2(m_point4.getNorth());
    out.record = std::move(record);
    out.points[0] = {&m_resultPointId1, m_point3.getEast(), m_point3.getNorth(), out.code};
    out.points[1] = {&m_resultPointId2, m_point4.getEast(), m_point4.getNorth(), out.code};
    out.count = 2;
}

void COGOApplC::makeDOResult(ResultT& out) const
{
    auto record = std::make_unique<FSDOResultC>();
    record->setPointId(CogoNarrowT(m_resultPointId1).text);
    // Point 4 is the foot that calcDO() computed, with the distance and offset from the same
    // calculation.
    record->setEasting(m_point4.getEast());
    record->setNorthing(m_point4.getNorth());
    record->setDistance(m_distance);
    record->setOffset(m_offset);
    out.record = std::move(record);
    out.points[0] = {&m_resultPointId1, m_point4.getEast(), m_point4.getNorth(), ""};
    out.count = 1;
}

bool COGOApplC::storePointResult()
{
    // Builds the result anew at the moment of storing, so the record gets the id and coordinates
    // as they are then, not as recordTask() found them earlier.
    ResultT result;
    return makePointResult(result) && cogoWriteRecord(*result.record);
}

bool COGOApplC::storeTwoPointResult()
{
    ResultT result;
    makeTwoPointResult(result);
    return cogoWriteRecord(*result.record);
}

bool COGOApplC::storeDOResult()
{
    ResultT result;
    makeDOResult(result);
    return cogoWriteRecord(*result.record);
}

bool COGOApplC::storePlaneOffsetResult()
{
    // The record gets point 5 and the plane distance, while the fixed point that recordTask()
    // announces for this task uses point 4.
    return cogoWritePlaneOffsetResult(m_resultPointId1, m_point5, m_planeDistance);
}

// ---- The task's record ----

namespace
{
using CogoApplStoreT = bool (COGOApplC::*)();

// Each task's entry member, by task number (the inverse has none).
constexpr CogoApplStoreT COGOAPPL_ENTRIES[] = {
    nullptr,
    &COGOApplC::storeTraEntry,
    &COGOApplC::storeBBEntry,
    &COGOApplC::storeBDEntry,
    &COGOApplC::storeDDEntry,
    &COGOApplC::storeFPEntry,
    &COGOApplC::storeDOEntry,
    &COGOApplC::storeSPDOEntry,
    &COGOApplC::storeExtenEntry,
    &COGOApplC::storePlaneOffsetEntry,
};

// A task's entry and result members, called by the record's transaction.
class CogoApplRecordsC final : public CogoTaskRecordsIC
{
public:
    // Both member pointers must be set, as they are called without a test. recordTask() ensures
    // this: it returns early for the inverse, whose table entry is null, and picks a result member
    // on each path that gets here.
    CogoApplRecordsC(COGOApplC& application, CogoApplStoreT entry, CogoApplStoreT result)
        : m_application(application), m_entry(entry), m_result(result)
    {
    }
    bool storeEntry() override { return (m_application.*m_entry)(); }
    bool storeResult() override { return (m_application.*m_result)(); }

private:
    // Only a reference; the object lives on the stack of recordTask() for the length of one call.
    COGOApplC& m_application;
    CogoApplStoreT m_entry;
    CogoApplStoreT m_result;
};
} // namespace

bool COGOApplC::recordTask(bool twoSolutions)
{
    // Its result is the inverse's only record.
    if (m_task == COGO_TASK_INVERSE)
        return storeInverseResult();
    // Guards the table index below. The table has ten entries and 0 has been dealt with, so 1 to 9
    // pass; a 10 gives false before anything is written.
    if (m_task < 0 || static_cast<std::size_t>(m_task) >= std::size(COGOAPPL_ENTRIES))
        return false;
    // The points the result records, asked for before anything is written.
    ResultT result;
    // result supplies only the points passed to cogoRecordTask(). The record in it is not the one
    // written, since the chosen store member builds its own.
    CogoApplStoreT store = nullptr;
    if (m_task == COGO_TASK_DISTANCE_OFFSET)
    {
        store = &COGOApplC::storeDOResult;
        makeDOResult(result);
    }
    else if (m_task == COGO_TASK_PLANE_OFFSET)
    {
        store = &COGOApplC::storePlaneOffsetResult;
        // The fixed point lies at point 4's plan position without height.
        result.points[0] = {&m_resultPointId1, m_point4.getEast(), m_point4.getNorth(), ""};
        result.count = 1;
    }
    else if (twoSolutions && (m_task == COGO_TASK_BEARING_DISTANCE || m_task == COGO_TASK_DISTANCE_DISTANCE))
    {
        // Chosen only for the two intersections with both solutions wanted; for other tasks
        // twoSolutions has no effect. An intersection with one solution goes on to
        // makePointResult().
        store = &COGOApplC::storeTwoPointResult;
        makeTwoPointResult(result);
    }
    else if (makePointResult(result))
    {
        store = &COGOApplC::storePointResult;
    }
    else
    {
        // Reached, for example, by a single intersection solution without a result id; nothing has
        // been written by then.
        return false;
    }
    // Entry and result belong to the same task: the table gives the first by m_task, and the
    // branches above chose the second by it.
    CogoApplRecordsC records(*this, COGOAPPL_ENTRIES[m_task], store);
    return cogoRecordTask(records, result.points, result.count);
}

bool COGOApplC::findFixedPoint(const FixStringT& pointId, FSRecordRefT& found)
{
    // Keeps the id that was looked up as a member, next to the m_lookupJobName handed to the
    // search.
    m_lookupPointId.assign(pointId);
    return cogoFindFixedPoint(pointId, found, &m_lookupJobName);
}
