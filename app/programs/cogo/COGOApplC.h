#pragma once
#include <cstdint>
#include <memory>

#include "app/framework/CoordPointC.h"
#include "app/framework/FixStringT.h"
#include "app/framework/PlanCoordPointC.h"
#include "app/programs/SetupFirstApplC.h"
#include "app/programs/cogo/CogoRecords.h"
#include "app/services/PointLookupC.h"
#include "app/storage/FSFieldbookItemC.h"
#include "app/storage/FSRecordRefT.h"

class CommandC;
class DialogAdgC;
class EventC;
class KeyEvtC;

// The task in progress.
enum COGO_TASK : std::int32_t
{
    COGO_TASK_INVERSE = 0,
    COGO_TASK_TRAVERSE = 1,
    COGO_TASK_BEARING_BEARING = 2,
    COGO_TASK_BEARING_DISTANCE = 3,
    COGO_TASK_DISTANCE_DISTANCE = 4,
    COGO_TASK_FOUR_POINTS = 5,
    COGO_TASK_DISTANCE_OFFSET = 6,
    COGO_TASK_POINT_BY_DISTANCE_OFFSET = 7,
    COGO_TASK_EXTENSION = 8,
    COGO_TASK_PLANE_OFFSET = 9,
};

// An input point field: codes 1 to 24 (0: none).
using COGO_FIELD = std::int32_t;

// What a field code stands for: its task, the input point (1 to 4) and
// whether the point is taken in space (easting, northing, height) or in
// plan. One table, read by the take operations, the search pattern, the
// copy of a picked point and the identity check.
struct CogoFieldT
{
    COGO_TASK task;
    int point;
    bool space;
};

// The coordinate-geometry program (program 308, recording code 125): the
// task state its dialogs share (input points and ids, bearings, distances,
// offsets and the results of the ten tasks), the points taken from a
// measurement or the point search with their identity check, the ten
// computations and the stores of entries and results. The dialogs keep a
// pointer to the application and read and write the task state directly.
// Its course: the set-up panel (2400), the task menu (11000), a task's
// input dialog and its result dialog, each replacing the last; the point
// search and other applications run over it while its dialog is kept.
class COGOApplC : public SetupFirstApplC
{
public:
    static constexpr std::uint8_t PROGRAM_CODE = 125;
    static constexpr std::int32_t SOURCE_MEASURED = 2;
    static constexpr COGO_FIELD FIELD_COUNT = 24;
    // Coinciding input points.
    static constexpr double SAME_POINT = 0.001;

    COGOApplC();
    ~COGOApplC() override;
    COGOApplC(const COGOApplC&) = delete;
    COGOApplC& operator=(const COGOApplC&) = delete;

    // The start values of the task state: four free ids of the current job
    // for the input points, every value without value.
    void resetTaskState();

    // The field's task, point and dimension; null outside 1 to 24.
    static const CogoFieldT* fieldInfo(COGO_FIELD field);
    // Input point n (1 to 5) and its id (1 to 4); null outside.
    CoordPointC* inputPoint(int number);
    FixStringT* inputPointId(int number);
    // The input point and id of a field; null outside 1 to 24.
    CoordPointC* fieldPoint(COGO_FIELD field);
    FixStringT* fieldPointId(COGO_FIELD field);

    void setCurrentDialogId(std::int16_t id) { m_currentDialogId = id; }
    std::int16_t getCurrentDialogId() const { return m_currentDialogId; }
    void setPickedPointLoaded(bool loaded) { m_pickedPointLoaded = loaded ? 1 : 0; }
    bool isPickedPointLoaded() const { return m_pickedPointLoaded != 0; }
    FixStringT getTaskTitle() const { return m_taskTitle; }
    PointLookupC& getPointLookup() { return m_pointLookup; }
    bool isSearchPending() const { return m_searchPending != 0; }

    // The point search for m_searchField: with the entry of a new point
    // offered, by the field's id, or over every point. Each leaves the
    // command that starts it in the caller's slot.
    void searchInputPoint(CommandC*& command);
    void searchInputPointById(CommandC*& command);
    void listAllPoints(CommandC*& command);
    // After the point search ended (the program's restart): the chosen
    // point taken into m_searchField's point and the identity check run.
    void takeSearchResult();
    // The chosen point into m_searchField's point; false when none was
    // chosen or it lacks the coordinates the field needs (its box).
    bool loadPickedPoint();
    // Two input points that coincide after a pick are both cleared (box);
    // true when none do.
    bool checkIdenticalPoints();

    // The current target (values 81, 82 and for the inverse and the plane
    // 83) into input point n of the task; false for a number the task does
    // not have, and for a plane point lacking a coordinate.
    bool takeMeasuredInverse(int number);
    bool takeMeasuredTraverse(int number);
    bool takeMeasuredBB(int number);
    bool takeMeasuredBD(int number);
    bool takeMeasuredDD(int number);
    bool takeMeasuredFP(int number);
    bool takeMeasuredDO(int number);
    bool takeMeasuredSPDO(int number);
    bool takeMeasuredExtension(int number);
    bool takeMeasuredPlanePoint(int number);
    // The take of a field's task and point (the measure dialog); true for a
    // field without point (nothing taken) and whenever the take counts.
    bool takeMeasuredField(COGO_FIELD field);
    // A plane point lacking a coordinate loses all three (box); false then.
    bool checkMeasuredPoint(CoordPointC& point);

    // The ten tasks: each reads its inputs from the task state, writes its
    // results there and answers true when it could be computed; a failure
    // shows the calculation box (the four-point and plane tasks leave the
    // message to their dialogs).
    bool calcInverse();
    bool calcTraverse();
    bool calcBB();
    bool calcBD();
    bool calcDD();
    bool calcFP();
    bool calcDO();
    bool calcSPDO();
    bool calcLineExtension();
    bool calcPlaneOffset();

    // The task entries, each written inside the transaction of the task's
    // record (recordTask): stamped and stored, nothing committed, no box;
    // false when the write failed.
    bool storeTraEntry();
    bool storeBBEntry();
    bool storeBDEntry();
    bool storeDDEntry();
    bool storeFPEntry();
    bool storeDOEntry();
    bool storeSPDOEntry();
    bool storeExtenEntry();
    bool storePlaneOffsetEntry();
    // The inverse's result, its only record, by itself: nothing while
    // records go to the serial interface (true); a failed write shows the
    // memory box and answers false.
    bool storeInverseResult();
    // The result records, written as the entries are, beside the computed
    // points the transaction records as fixed points. storePointResult
    // answers false, writing nothing, for a task without a point result.
    bool storePointResult();
    bool storeTwoPointResult();
    bool storeDOResult();
    bool storePlaneOffsetResult();
    // The record of the current task, one key press: every overwrite
    // question asked before anything is written, then in one transaction
    // the task's entry member, the computed points as fixed points and its
    // result member, all or nothing (cogoRecordTask). The inverse records
    // its result alone. twoSolutions: an intersection records both points.
    // True when recorded or nothing was to be (records to the serial
    // interface); false when refused, declined or not written (its box
    // shown).
    bool recordTask(bool twoSolutions);
    // An unflagged fixed point of the current job with exactly this id.
    bool findFixedPoint(const FixStringT& pointId, FSRecordRefT& found);

    // The task state, read and written by the program's dialogs.
    FixStringT m_pointId1;
    FixStringT m_pointId2;
    FixStringT m_pointId3;
    FixStringT m_pointId4;
    FixStringT m_fromPointId;
    FixStringT m_resultPointId1;
    FixStringT m_resultPointId2;
    CoordPointC m_point1;
    CoordPointC m_point2;
    CoordPointC m_point3;
    CoordPointC m_point4;
    CoordPointC m_point5;
    double m_fpDistance1;
    double m_fpDistance2;
    double m_bearing1;
    double m_bearing2;
    double m_inverseAngle;
    double m_grade;
    double m_distance;
    double m_offset;
    double m_slopeDistance;
    double m_heightDiff;
    double m_distance1;
    double m_distance2;
    FixStringT m_taskTitle;
    FixStringT m_lookupPointId;
    FixStringT m_lookupJobName;
    PlanCoordPointC m_footPoint;
    double m_planeDistance;
    CoordPointC m_planeAxis;
    std::int16_t m_currentDialogId;
    std::int32_t m_measureFlag;
    std::uint8_t m_pickedPointLoaded;
    PointLookupC m_pointLookup;
    std::uint8_t m_searchPending;
    COGO_FIELD m_searchField;
    COGO_TASK m_task;
    // The measure dialog's own: a distance was measured since it was
    // activated.
    std::uint8_t m_distanceMeasured;
    // The plane task's test value of its last computation that reached it.
    double m_planeTest;

protected:
    // After the set-up panel: the task menu. Without the serial-records
    // check: a computation records nothing by itself.
    DialogAdgC* createFirstDialog() override;
    // Again after the point search: its point taken; the parked dialog takes
    // it when it is activated again.
    void resumeParked() override;
    // Beside ESC (a new set-up panel): 27 the function-key menu over the
    // dialog.
    void onKeyLeft(const KeyEvtC& key, CommandC*& command) override;

private:
    void startPointSearch(CommandC*& command, const FixStringT& pattern, bool offerEntry);
    bool takeMeasured(COGO_TASK task, int number);
    // A failed task's box; always false.
    bool calcFailed();
    // A task's records before they are written: the entry (none for the
    // inverse and the plane task), and the result record with the points
    // it records as fixed points (their code held here).
    struct ResultT
    {
        std::unique_ptr<FSFieldbookItemC> record;
        CogoFixedPointT points[2] = {};
        int count = 0;
        char code[COGO_NARROW_SIZE] = {};
    };
    std::unique_ptr<FSFieldbookItemC> makeEntry(COGO_TASK task) const;
    bool storeEntryOf(COGO_TASK task);
    // False for a task without a point result.
    bool makePointResult(ResultT& out) const;
    void makeTwoPointResult(ResultT& out) const;
    void makeDOResult(ResultT& out) const;
};
