// The COGO application's task state: the free ids it starts with, the tasks
// run on the task state with their boxes, the measured and picked points
// with their checks, and the identity check after a search.
#include "CogoFixture.h"

#include <algorithm>
#include <functional>
#include <string>

#include "app/programs/cogo/CogoCalc.h"
#include "app/services/COGOBadCrdDlgC.h"
#include "app/services/COGOCalDlgC.h"
#include "app/services/CheckCal1DlgC.h"
#include "app/services/JobRecording.h"

namespace
{
using namespace cogotest;

// Runs the COGO application's task state through the fixture, which supplies the recorded points,
// the observation, the search and the capture of message boxes. The tests fill the input fields of
// m_app, call one task or take-over method, then check the fields it wrote, its return value and
// the ids of the boxes shown. The state lives in m_app for the length of a test, so a later step
// sees what an earlier one left unless it sets the field again. Within a test the statements
// therefore depend on their order, and startCogo has to come before m_app is used.
class CogoApplTest : public CogoFixture
{};

TEST_F(CogoApplTest, TheInputPointsStartWithTheNextFreeIdsOfTheJobAndNoValues)
{
    // The ids are recorded before the start because the proposals are checked right after it: with
    // 1 to 5 taken, the four input ids become 6, 7, 8 and 9.
    recordIds({"1", "2", "3", "4", "5"});
    setText(11, "1");
    startCogo();
    EXPECT_EQ(narrow(m_app->m_pointId1), "6");
    EXPECT_EQ(narrow(m_app->m_pointId2), "7");
    EXPECT_EQ(narrow(m_app->m_pointId3), "8");
    EXPECT_EQ(narrow(m_app->m_pointId4), "9");
    EXPECT_TRUE(m_app->m_fromPointId.isEmpty());
    EXPECT_TRUE(m_app->getTaskTitle().isEmpty());
    for (int n = 1; n <= 5; ++n)
    {
        // Plan position and height have separate validity, so both are asked for each of the five
        // points.
        EXPECT_FALSE(m_app->inputPoint(n)->isValid()) << n;
        EXPECT_FALSE(m_app->inputPoint(n)->isHeightValid()) << n;
    }
    EXPECT_EQ(m_app->m_offset, 0.0);
    EXPECT_EQ(m_app->m_fpDistance1, 0.0);
    // Bearing and distance start as missing values, while the offsets above start as a real 0.0
    // and can be used without any entry.
    EXPECT_FALSE(isValidDouble(m_app->m_bearing1));
    EXPECT_FALSE(isValidDouble(m_app->m_distance));
    EXPECT_EQ(m_app->getCurrentDialogId(), -1);
    EXPECT_EQ(m_app->m_measureFlag, 1);
    EXPECT_EQ(m_app->m_searchField, 0);
    EXPECT_FALSE(m_app->isPickedPointLoaded());
}

TEST_F(CogoApplTest, EachTaskReadsAndWritesTheTaskStateAndAFailureShowsItsBoxButTheTwoTheDialogsReport)
{
    startCogo();
    COGOApplC& a = *m_app;
    const int calc = COGOCalDlgC::BOX_ID;
    struct CaseT
    {
        const char* name;
        std::function<void()> setUp;
        bool (COGOApplC::*run)();
        bool ok;
        std::vector<int> boxes;
        std::function<void()> check;
    };
    // The rows run in this order on one shared state, and several set only what differs from the
    // row before. The radius 0 row changes just m_distance2, and the "four points" row keeps
    // points 1 and 2 of the parallel row. Moving, removing or inserting a row can change the input
    // of the rows after it.
    const CaseT cases[] = {
        {"inverse", [&] { a.m_point1 = at(0, 0, 100); a.m_point2 = at(3, 4, 101); }, &COGOApplC::calcInverse, true, {},
         [&] {
             // The bearing runs clockwise from north: 3 east and 4 north give atan(3/4) = 0.6435.
             // The slope distance is the root of 25 + 1, and the grade is 1 / 5.
             EXPECT_NEAR(a.m_bearing1, 0.643501109, 1e-9);
             EXPECT_DOUBLE_EQ(a.m_distance, 5.0);
             EXPECT_DOUBLE_EQ(a.m_heightDiff, 1.0);
             EXPECT_NEAR(a.m_slopeDistance, 5.0990195, 1e-7);
             EXPECT_DOUBLE_EQ(a.m_grade, 0.2);
         }},
        {"traverse", [&] { a.m_point1 = at(0, 0); a.m_point2 = at(9, 9, 50); a.m_bearing1 = 0.0; a.m_distance = 10.0;
                          a.m_offset = -1.0; },
         &COGOApplC::calcTraverse, true, {},
         [&] {
             // Ten metres due north with offset -1 ends one metre to the left, at east -1. The old
             // plan position (9, 9) of point 2 is replaced.
             EXPECT_NEAR(a.m_point2.getEast(), -1.0, 1e-12);
             EXPECT_NEAR(a.m_point2.getNorth(), 10.0, 1e-12);
             // Plan tasks leave the height alone.
             EXPECT_EQ(a.m_point2.getHeight(), 50.0);
         }},
        {"bearing-bearing on one line", [&] { a.m_point1 = at(0, 0); a.m_point2 = at(0, 10); a.m_bearing1 = 0.0;
                                             // Bearing pi points due south from (0, 10), so both
                                             // rays lie on the line east 0 and there is no single
                                             // crossing.
                                             a.m_bearing2 = COGO_PI; },
         &COGOApplC::calcBB, false, {calc}, [] {}},
        {"bearing-distance", [&] { a.m_point1 = at(0, 0); a.m_point2 = at(3, 10); a.m_bearing1 = 0.0;
                                  a.m_distance2 = 5.0; },
         &COGOApplC::calcBD, true, {},
         [&] {
             // The ray runs north along east 0 and passes the centre (3, 10) at 3 m. Half the
             // chord is the root of 25 - 9 = 4, so the solutions are 10 - 4 and 10 + 4, the nearer
             // one in point 3.
             EXPECT_NEAR(a.m_point3.getNorth(), 6.0, 1e-12);
             EXPECT_NEAR(a.m_point4.getNorth(), 14.0, 1e-12);
         }},
        {"bearing-distance radius 0", [&] { a.m_distance2 = 0.0; }, &COGOApplC::calcBD, false, {calc}, [] {}},
        {"distance-distance", [&] { a.m_point1 = at(0, 0); a.m_point2 = at(8, 0); a.m_distance1 = 5.0;
                                   a.m_distance2 = 5.0; },
         &COGOApplC::calcDD, true, {},
         [&] {
             // With centres 8 m apart and equal radii the solutions lie halfway, at east 4, and
             // the root of 25 - 16 = 3 to each side. Point 3 is the one to the left of the
             // direction from point 1 to point 2.
             EXPECT_NEAR(a.m_point3.getEast(), 4.0, 1e-12);
             EXPECT_NEAR(a.m_point3.getNorth(), 3.0, 1e-12);
             EXPECT_NEAR(a.m_point4.getNorth(), -3.0, 1e-12);
         }},
        {"distance-distance apart", [&] { a.m_distance1 = 1.0; a.m_distance2 = 1.0; }, &COGOApplC::calcDD, false,
         {calc}, [] {}},
        {"four points, parallel: no box", [&] { a.m_point1 = at(0, 0); a.m_point2 = at(1, 0); a.m_point3 = at(0, 1);
                                               // Both lines run due east, one metre apart. The
                                               // failed task reports through its return value and
                                               // an invalid point 5 only.
                                               a.m_point4 = at(1, 1); },
         &COGOApplC::calcFP, false, {}, [&] { EXPECT_FALSE(a.m_point5.isValid()); }},
        {"four points", [&] { a.m_point3 = at(5, 1); a.m_point4 = at(5, 2); }, &COGOApplC::calcFP, true, {},
         [&] {
             // Points 1 and 2 still define the line north 0 from the row above. It meets the line
             // east 5 at (5, 0), outside both pairs of points.
             EXPECT_NEAR(a.m_point5.getEast(), 5.0, 1e-12);
             EXPECT_NEAR(a.m_point5.getNorth(), 0.0, 1e-12);
         }},
        {"distance-offset", [&] { a.m_point1 = at(0, 0); a.m_point2 = at(0, 10); a.m_point3 = at(-2, -5); },
         &COGOApplC::calcDO, true, {},
         [&] {
             // The foot of (-2, -5) on the northward line is (0, -5). That is 5 m behind point 1,
             // hence the negative distance, and the point lies 2 m to the left, hence the negative
             // offset.
             EXPECT_NEAR(a.m_point4.getNorth(), -5.0, 1e-12);
             EXPECT_NEAR(a.m_distance, -5.0, 1e-12);
             EXPECT_NEAR(a.m_offset, -2.0, 1e-12);
         }},
        {"distance-offset, one point twice", [&] { a.m_point2 = at(0, 0); }, &COGOApplC::calcDO, false, {calc},
         [] {}},
        {"point by distance-offset", [&] { a.m_point2 = at(0, 10); a.m_distance = 5.0; a.m_offset = 2.0; },
         &COGOApplC::calcSPDO, true, {},
         [&] {
             // Point 2 is set back to (0, 10) because the row before made it equal to point 1.
             // Five metres along and two to the right give (2, 5), with the foot at (0, 5).
             EXPECT_NEAR(a.m_point3.getEast(), 2.0, 1e-12);
             EXPECT_NEAR(a.m_footPoint.getNorth(), 5.0, 1e-12);
         }},
        {"point by distance-offset, one point twice", [&] { a.m_point2 = at(0, 0); }, &COGOApplC::calcSPDO, false,
         {calc}, [] {}},
        {"extension back from point 2",
         [&] { a.m_point1 = at(0, 0, 1); a.m_point2 = at(0, 10, 2); a.m_pointId1.assignNarrow("A");
               // The start is chosen by comparing ids: "B" is the id of point 2, so the extension
               // begins at (0, 10) and -3 leads back to north 7.
               a.m_pointId2.assignNarrow("B"); a.m_fromPointId.assignNarrow("B"); a.m_distance = -3.0; },
         &COGOApplC::calcLineExtension, true, {},
         [&] {
             // Point 4 receives the chosen start, and its height of 2 tells it from point 1, which
             // has height 1. When the id matches neither point, as in the next row, point 4 ends
             // up invalid.
             EXPECT_EQ(a.m_point4.getHeight(), 2.0);
             EXPECT_NEAR(a.m_point3.getNorth(), 7.0, 1e-12);
         }},
        {"extension from neither point", [&] { a.m_fromPointId.assignNarrow("C"); }, &COGOApplC::calcLineExtension,
         false, {calc}, [&] { EXPECT_FALSE(a.m_point4.isValid()); }},
        {"plane: a wall", [&] { a.m_point1 = at(0, 0, 0); a.m_point2 = at(10, 0, 0); a.m_point3 = at(0, 0, 10);
                               a.m_point4 = at(2, 7, 1); },
         &COGOApplC::calcPlaneOffset, true, {},
         [&] {
             // The three points span the vertical plane north 0, so the axis points north. Point 4
             // at (2, 7, 1) is 7 m away from it and its foot is (2, 0, 1).
             EXPECT_EQ(a.m_planeAxis.getNorth(), 1.0);
             EXPECT_NEAR(a.m_point5.getNorth(), 0.0, 1e-12);
             EXPECT_NEAR(a.m_point5.getHeight(), 1.0, 1e-12);
             EXPECT_NEAR(a.m_planeDistance, 7.0, 1e-12);
         }},
        {"plane: collinear, no box", [&] { a.m_point3 = at(20, 0, 0); a.m_planeDistance = INVALID_DOUBLE; },
         &COGOApplC::calcPlaneOffset, false, {},
         [&] {
             // The axis is valid even though the task failed, so it can't serve as a sign of
             // success. The set-up resets the distance because the wall row left 7 in it.
             EXPECT_TRUE(a.m_planeAxis.isValid());
             EXPECT_FALSE(isValidDouble(a.m_planeDistance));
         }},
    };
    for (const CaseT& c : cases)
    {
        c.setUp();
        // Starting from the opposite of the expected result makes the check fail if the task never
        // gets to run inside cogoBoxes.
        bool ok = !c.ok;
        EXPECT_EQ(cogoBoxes([&] { ok = (a.*c.run)(); }), c.boxes) << c.name;
        EXPECT_EQ(ok, c.ok) << c.name;
        c.check();
    }
}

TEST_F(CogoApplTest, MeasuredPointsTakeTheTargetInTheirTasksDimension)
{
    startCogo();
    // These three values supply the target's easting, northing and height, as the checks below
    // show.
    m_observation->values[81] = 1010.0;
    m_observation->values[82] = 2020.0;
    m_observation->values[83] = 101.0;
    m_app->m_point1 = at(1, 2, 55.0);
    m_app->m_point2 = at(1, 2, 55.0);
    // The inverse takes the height, the traverse keeps the point's own.
    EXPECT_TRUE(m_app->takeMeasuredInverse(2));
    // The measured height replaces the 55 set above, and the tag records that the point was
    // measured.
    EXPECT_EQ(m_app->m_point2.getHeight(), 101.0);
    EXPECT_EQ(m_app->m_point2.getTag(), COGOApplC::SOURCE_MEASURED);
    EXPECT_TRUE(m_app->takeMeasuredTraverse(1));
    EXPECT_EQ(m_app->m_point1.getEast(), 1010.0);
    EXPECT_EQ(m_app->m_point1.getNorth(), 2020.0);
    EXPECT_EQ(m_app->m_point1.getHeight(), 55.0);
    // A number the task does not have: nothing.
    m_app->m_point2 = at(1, 2);
    EXPECT_FALSE(m_app->takeMeasuredTraverse(2));
    EXPECT_FALSE(m_app->takeMeasuredDO(4));
    EXPECT_EQ(m_app->m_point2.getEast(), 1.0);
    EXPECT_TRUE(m_app->takeMeasuredFP(4));
    EXPECT_EQ(m_app->m_point4.getEast(), 1010.0);
    // A plane point without height: all three cleared, its box.
    m_observation->values[83] = INVALID_DOUBLE;
    // It starts as true so that the false expected below has to come from the call.
    bool taken = true;
    EXPECT_EQ(cogoBoxes([&] { taken = m_app->takeMeasuredPlanePoint(3); }),
              std::vector<int>{COGOBadCrdDlgC::BOX_ID});
    EXPECT_FALSE(taken);
    EXPECT_FALSE(m_app->m_point3.isValid());
    EXPECT_FALSE(m_app->m_point3.isHeightValid());
    // The measure dialog's dispatch: no field takes nothing and counts.
    EXPECT_TRUE(m_app->takeMeasuredField(0));
    // The height is still missing here. Field 22 is refused with a box for that reason, while
    // field 20 accepts the same target and fills point 2.
    EXPECT_FALSE(cogoBoxes([&] { EXPECT_FALSE(m_app->takeMeasuredField(22)); }).empty());
    EXPECT_TRUE(m_app->takeMeasuredField(20));
    EXPECT_EQ(m_app->m_point2.getEast(), 1010.0);
}

TEST_F(CogoApplTest, APickedPointFillsItsFieldAndCoincidingPointsAreCleared)
{
    // FLAT has no height and HIGH has one, which is what separates the plan fields from the space
    // fields below.
    const FSRecordRefT flat = recordFixedPoint("FLAT", "SITE", 10.0, 20.0, INVALID_DOUBLE, "");
    const FSRecordRefT high = recordFixedPoint("HIGH", "SITE", 30.0, 40.0, 5.0, "");
    ASSERT_TRUE(flat.isValid());
    ASSERT_TRUE(high.isValid());
    startCogo();
    // A plan field (the traverse's start) keeps the point's own height.
    m_app->m_point1 = at(0, 0, 77.0);
    // pick returns the ids of the boxes shown, so an empty list means the point was accepted
    // without a message.
    EXPECT_TRUE(pick(3, high).empty());
    EXPECT_EQ(m_app->m_point1.getEast(), 30.0);
    EXPECT_EQ(m_app->m_point1.getHeight(), 77.0);
    // Field 1 (the inverse's point 1) is taken in space: a point without
    // height is taken, and leaves no stale height for the height
    // difference.
    m_app->m_point1 = at(0, 0, 77.0);
    m_app->m_pointId1.assignNarrow("Q7");
    EXPECT_TRUE(pick(1, flat).empty());
    // The search starts from the field's id.
    EXPECT_EQ(m_search.patterns.back(), "Q7");
    EXPECT_EQ(m_search.code, COGOApplC::PROGRAM_CODE);
    EXPECT_EQ(narrow(m_app->m_pointId1), "FLAT");
    EXPECT_EQ(m_app->m_point1.getEast(), 10.0);
    EXPECT_EQ(m_app->m_point1.getNorth(), 20.0);
    EXPECT_FALSE(m_app->m_point1.isHeightValid());
    EXPECT_TRUE(m_app->isPickedPointLoaded());
    // Field 21 (a plane point) needs a height: refused, point unchanged.
    m_app->m_point1 = at(1, 2, 3);
    EXPECT_EQ(pick(21, flat), std::vector<int>{COGOBadCrdDlgC::BOX_ID});
    EXPECT_EQ(m_app->m_point1.getEast(), 1.0);
    // The flag follows the latest pick: the refusal resets the true left by the pick before.
    EXPECT_FALSE(m_app->isPickedPointLoaded());
    // With a height it is taken in space.
    EXPECT_TRUE(pick(22, high).empty());
    EXPECT_EQ(m_app->m_point2.getHeight(), 5.0);
    EXPECT_EQ(narrow(m_app->m_pointId2), "HIGH");

    // Bearing-bearing point 2 on point 1 (within 0.001 m): both cleared.
    const FSRecordRefT near = recordFixedPoint("NEAR", "SITE", 10.0004, 20.0004, INVALID_DOUBLE, "");
    // NEAR is 0.0004 m off in both axes, about 0.0006 m in all. Points 3 and 4 are moved far away
    // so that only the pair 1-2 can coincide.
    m_app->m_point1 = at(10.0, 20.0, 9.0);
    m_app->m_pointId1.assignNarrow("P1");
    m_app->m_point3 = at(500, 500);
    m_app->m_point4 = at(600, 600);
    EXPECT_EQ(pick(5, near), std::vector<int>{CheckCal1DlgC::BOX_ID});
    EXPECT_FALSE(m_app->m_point1.isValid());
    EXPECT_FALSE(m_app->m_point2.isValid());
    // Clearing removes the plan position and the id but leaves the height in place, so a valid
    // height doesn't imply a valid point.
    EXPECT_EQ(m_app->m_point1.getHeight(), 9.0);
    EXPECT_TRUE(m_app->m_pointId1.isEmpty());
    EXPECT_TRUE(m_app->m_pointId2.isEmpty());
    // The four-point fields are not checked.
    m_app->m_point1 = at(10.0, 20.0);
    EXPECT_TRUE(pick(11, near).empty());
    EXPECT_TRUE(m_app->m_point1.isValid());
    EXPECT_TRUE(m_app->m_point2.isValid());
    // A traverse start picked on an earlier bearing-bearing result (point
    // 3): points 1 and 3 cleared.
    m_app->m_point3 = at(10.0, 20.0);
    // Point 2 still holds NEAR from the pick above. Left there, it would coincide with point 1 as
    // well and the pair 1-2 would be cleared instead of 1-3.
    m_app->m_point2 = at(700, 700);
    EXPECT_EQ(pick(3, near), std::vector<int>{CheckCal1DlgC::BOX_ID});
    EXPECT_FALSE(m_app->m_point1.isValid());
    EXPECT_FALSE(m_app->m_point3.isValid());
    EXPECT_TRUE(m_app->m_point2.isValid());
}
TEST_F(CogoApplTest, TheIdentityCheckClearsTheFirstCoincidingPairInItsOrderAndNeverComparesPoints3And4)
{
    startCogo();
    // A bearing-bearing field: the plan check over points 1 to 4.
    m_app->m_searchField = 5;
    struct CaseT
    {
        const char* what;
        // Points 1 to 4 in plan (easting, northing); each point's height is
        // ten times its number, so a coincidence here is one in plan only.
        double plan[4][2];
        // The numbers of the points that must be cleared; an empty list also means that the check
        // returns true and shows no box.
        std::vector<int> cleared;
    };
    // The gaps stay clear of the limit whether they are taken per axis or as a distance: 0.0006 in
    // both axes is 0.00085 m, still within 0.001. In the row with three points together all three
    // pairs coincide, which fixes that 1-2 is tried first and that the check stops there.
    const CaseT cases[] = {
        {"1-2", {{100, 100}, {100.0004, 100.0004}, {200, 100}, {300, 100}}, {1, 2}},
        {"1-3", {{100, 100}, {400, 100}, {100.0004, 99.9996}, {300, 100}}, {1, 3}},
        {"1-4", {{100, 100}, {400, 100}, {200, 100}, {99.9993, 100}}, {1, 4}},
        {"2-3", {{100, 100}, {200.0006, 100.0006}, {200, 100}, {300, 100}}, {2, 3}},
        {"2-4", {{100, 100}, {300, 99.9993}, {200, 100}, {300, 100}}, {2, 4}},
        {"1, 2 and 3 together: the first pair only", {{100, 100}, {100.0004, 100}, {100, 100.0004}, {300, 100}},
         {1, 2}},
        // A result (point 3 or 4) on the other one is not a fault of the input.
        {"3-4 not compared", {{100, 100}, {400, 100}, {200, 100}, {200.0002, 100}}, {}},
        {"0.0011 m apart", {{100, 100}, {100.0011, 100}, {200, 100}, {300, 100}}, {}},
    };
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(c.what);
        for (int n = 1; n <= 4; ++n)
        {
            *m_app->inputPoint(n) = at(c.plan[n - 1][0], c.plan[n - 1][1], 10.0 * n);
            // All four points and ids are written anew for each row, since the row before may have
            // cleared two of them.
            m_app->inputPointId(n)->assignNarrow(std::to_string(n).c_str());
        }
        bool distinct = false;
        const std::vector<int> boxes = cogoBoxes([&] { distinct = m_app->checkIdenticalPoints(); });
        EXPECT_EQ(distinct, c.cleared.empty());
        // One box is expected for each failed check, however many pairs coincide.
        EXPECT_EQ(boxes, c.cleared.empty() ? std::vector<int>{} : std::vector<int>{CheckCal1DlgC::BOX_ID});
        for (int n = 1; n <= 4; ++n)
        {
            SCOPED_TRACE(n);
            const bool gone = std::find(c.cleared.begin(), c.cleared.end(), n) != c.cleared.end();
            const CoordPointC& point = *m_app->inputPoint(n);
            EXPECT_EQ(point.isValid(), !gone);
            EXPECT_EQ(m_app->inputPointId(n)->isEmpty(), gone);
            if (!gone)
                EXPECT_EQ(point.getEast(), c.plan[n - 1][0]);
            EXPECT_EQ(point.getHeight(), 10.0 * n) << "the plan check keeps heights";
        }
    }
}
} // namespace
