// The projection data on the real pools and job files: the projection of
// typed points on a line, the refusals of input points and lines, and the
// last base line kept in the pools.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ProjectionFixture.h"

namespace
{
using namespace projectiontest;

class ProjectionDataTest : public ProjectionFixture
{
protected:
    // Both base points taken with absolute heights.
    static bool takeLine(ProDataC& d, const PlanPointT& p1, const PlanPointT& p2)
    {
        d.setBasePoint1Id(wide("B1"));
        d.setBasePoint2Id(wide("B2"));
        return d.setProjectionInput(PROJECTION_BASE_POINT_1, p1.e, p1.n, p1.h, false, -1, 0) &&
               d.setProjectionInput(PROJECTION_BASE_POINT_2, p2.e, p2.n, p2.h, false, -1, 0);
    }
};

TEST_F(ProjectionDataTest, PointsOnBothSidesBehindAndBeyondTheLine)
{
    struct RowT
    {
        PlanPointT point;
        double along, offset, footN, footE, lineHeight, heightDiff;
    };
    // Line (E 100, N 100, H 10) -> (E 100, N 200, H 12): bearing 0, grade 0.02.
    const RowT rows[] = {
        {{103, 150, 20}, 50, 3, 150, 100, 11, 9},
        {{97, 150, 11}, 50, -3, 150, 100, 11, 0},
        {{101, 80, 10}, -20, 1, 80, 100, 9.6, 0.4},
        {{99, 230, 13}, 130, -1, 230, 100, 12.6, 0.4},
        {{100, 100, 10}, 0, 0, 100, 100, 10, 0},
    };
    ProDataC d;
    ASSERT_TRUE(takeLine(d, {100, 100, 10}, {100, 200, 12}));
    for (const RowT& r : rows)
    {
        d.setProjectPointId(wide("P"));
        ASSERT_TRUE(d.setProjectionInput(PROJECTION_POINT, r.point.e, r.point.n, r.point.h, false, -1, 0));
        ASSERT_TRUE(d.projectPointOnBaseLine());
        ProjectionResultT res;
        d.getProjectionResult(res);
        EXPECT_NEAR(res.along, r.along, 1e-9) << r.point.e << " " << r.point.n;
        EXPECT_NEAR(res.offset, r.offset, 1e-9) << r.point.e << " " << r.point.n;
        EXPECT_NEAR(res.footNorth, r.footN, 1e-9);
        EXPECT_NEAR(res.footEast, r.footE, 1e-9);
        EXPECT_NEAR(res.lineHeight, r.lineHeight, 1e-9);
        EXPECT_NEAR(res.heightDiff, r.heightDiff, 1e-9);
    }
    // Another point projected for the stake-out leaves the results alone.
    ProjectionResultT before;
    ProjectionResultT other;
    d.getProjectionResult(before);
    ASSERT_TRUE(d.projectCoordinatesOnBaseLine(300.0, 50.0, 0.0, other));
    EXPECT_NEAR(other.along, 200.0, 1e-9);
    EXPECT_NEAR(other.offset, -50.0, 1e-9);
    ProjectionResultT after;
    d.getProjectionResult(after);
    EXPECT_EQ(after.along, before.along);
    EXPECT_EQ(after.offset, before.offset);
    // Each accepted point is one record with its values: two base points,
    // the five points to project.
    const auto given = records<FSProjectionGivenPointC>(112);
    ASSERT_EQ(given.size(), 2u);
    EXPECT_STREQ(given[1].getPointId(), "B2");
    EXPECT_EQ(given[1].getEasting(), 100.0);
    EXPECT_EQ(given[1].getNorthing(), 200.0);
    EXPECT_EQ(given[1].getHeight(), 12.0);
    EXPECT_EQ(given[1].getAppId(), 127);
    const auto projected = records<FSProjectionProPointC>(113);
    ASSERT_EQ(projected.size(), 5u);
    EXPECT_EQ(projected[0].getEasting(), 103.0);
    EXPECT_EQ(projected[0].getNorthing(), 150.0);
    EXPECT_EQ(projected[0].getHeight(), 20.0);
}

TEST_F(ProjectionDataTest, RefusedInputsAndLinesStoreNothingAndKeepTheLastLine)
{
    // Nothing taken yet: no line to test, none saved.
    ProDataC fresh;
    EXPECT_FALSE(fresh.checkBaseLine());
    ProjectionResultT none;
    fresh.getProjectionResult(none);
    EXPECT_EQ(none.along, INVALID_DOUBLE);
    // A line 0.005 long is refused; the kept line stays the earlier one.
    ProDataC earlier;
    ASSERT_TRUE(takeLine(earlier, {100, 100, 10}, {100, 200, 12}));
    ASSERT_TRUE(earlier.checkBaseLine());
    std::vector<double> kept = {100, 100, 10, 200, 100, 12};
    EXPECT_EQ(lastLine(), kept);
    ProDataC shortLine;
    ASSERT_TRUE(takeLine(shortLine, {500, 500, 1}, {500.003, 500.004, 1}));
    EXPECT_FALSE(shortLine.checkBaseLine());
    EXPECT_EQ(lastLine(), kept);
    ProDataC justLong;
    ASSERT_TRUE(takeLine(justLong, {0, 0, 1}, {0, 0.01, 1}));
    EXPECT_TRUE(justLong.checkBaseLine());
    kept = {0, 0, 1, 0.01, 0, 1};
    EXPECT_EQ(lastLine(), kept);

    const std::size_t stored = rows().size();
    struct RowT
    {
        const char* what;
        std::int32_t kind;
        const char* id;
        double e, n, h;
        bool relative;
    };
    const RowT refused[] = {
        {"no id", PROJECTION_BASE_POINT_1, "", 1, 2, 3, false},
        {"no easting", PROJECTION_BASE_POINT_1, "B1", INVALID_DOUBLE, 2, 3, false},
        {"no northing", PROJECTION_POINT, "P", 1, INVALID_DOUBLE, 3, false},
        {"no height", PROJECTION_POINT, "P", 1, 2, INVALID_DOUBLE, false},
        {"not a number", PROJECTION_POINT, "P", std::nan(""), 2, 3, false},
        {"relative after absolute", PROJECTION_BASE_POINT_2, "B2", 1, 2, 3, true},
        {"no kind", 4, "P", 1, 2, 3, false},
    };
    ProDataC d;
    d.setBasePoint1Id(wide("B1"));
    ASSERT_TRUE(d.setProjectionInput(PROJECTION_BASE_POINT_1, 100, 100, 10, false, -1, 0));
    const std::size_t withBase1 = rows().size();
    EXPECT_EQ(withBase1, stored + 1);
    for (const RowT& r : refused)
    {
        d.setBasePoint2Id(wide(r.id));
        d.setProjectPointId(wide(r.id));
        if (r.kind == PROJECTION_BASE_POINT_1)
            d.setBasePoint1Id(wide(r.id));
        EXPECT_FALSE(d.setProjectionInput(r.kind, r.e, r.n, r.h, r.relative, 7, 2)) << r.what;
        d.setBasePoint1Id(wide("B1"));
    }
    EXPECT_EQ(rows().size(), withBase1);
    // The refused base point 2 left its start values: no line from them.
    EXPECT_EQ(d.getBasePoint2().east, INVALID_DOUBLE);
    EXPECT_FALSE(d.checkBaseLine());
    EXPECT_EQ(lastLine(), kept);
    // Relative heights from two stations do not make a line; from one they do.
    ProDataC relative;
    relative.setBasePoint1Id(wide("R1"));
    relative.setBasePoint2Id(wide("R2"));
    ASSERT_TRUE(relative.setProjectionInput(PROJECTION_BASE_POINT_1, 0, 0, 1.5, true, 11, 2));
    EXPECT_FALSE(relative.setProjectionInput(PROJECTION_BASE_POINT_2, 0, 10, 1.5, true, 12, 2));
    EXPECT_TRUE(relative.setProjectionInput(PROJECTION_BASE_POINT_2, 0, 10, 1.5, true, 11, 2));
}

TEST_F(ProjectionDataTest, TheLastBaseLineIsLoadedAsKeptWithOrWithoutIds)
{
    ProDataC d;
    // Six values of 0.0: no line was ever kept.
    EXPECT_FALSE(d.loadLastBaseLine(false));
    EXPECT_FALSE(d.loadLastBaseLine(true));
    EXPECT_EQ(d.getBasePoint1().east, INVALID_DOUBLE);
    // One value is enough to be a line, and a line is kept with empty ids.
    const double line[6] = {1000.5, 2000.25, 10.0, 1050.0, 2000.25, 11.0};
    for (unsigned short i = 0; i < 6; ++i)
        ASSERT_EQ(devSetSysValue(static_cast<unsigned short>(6000 + i), line[i], false), 0);
    EXPECT_TRUE(d.loadLastBaseLine(false));
    EXPECT_EQ(d.getBasePoint1().east, INVALID_DOUBLE) << "not loaded without the flag";
    d.setBasePoint1Id(wide("OLD"));
    ASSERT_TRUE(d.loadLastBaseLine(true));
    EXPECT_TRUE(d.getBasePoint1().id.isEmpty());
    EXPECT_TRUE(d.getBasePoint2().id.isEmpty());
    EXPECT_EQ(d.getBasePoint1().north, 1000.5);
    EXPECT_EQ(d.getBasePoint1().east, 2000.25);
    EXPECT_EQ(d.getBasePoint2().height, 11.0);
    EXPECT_TRUE(d.checkBaseLine());
    // Values no line was ever saved with (damaged pool files) are no line.
    struct DamagedT
    {
        unsigned short id;
        double value;
    };
    const DamagedT damaged[] = {{6003, 1000.5 + 0.004}, {6004, -std::numeric_limits<double>::infinity()},
                                {6000, INVALID_DOUBLE}};
    for (const DamagedT& bad : damaged)
    {
        for (unsigned short i = 0; i < 6; ++i)
            ASSERT_EQ(devSetSysValue(static_cast<unsigned short>(6000 + i), line[i], false), 0);
        ASSERT_EQ(devSetSysValue(6004, 2000.25, false), 0);
        if (devSetSysValue(bad.id, bad.value, false) != 0)
            continue; // the pool refuses it itself
        ProDataC fresh;
        EXPECT_FALSE(fresh.loadLastBaseLine(true)) << bad.id << " " << bad.value;
        EXPECT_EQ(fresh.getBasePoint1().east, INVALID_DOUBLE);
    }
    // Saved with ids, loaded with them.
    ProDataC named;
    ASSERT_TRUE(takeLine(named, {7, 8, 9}, {17, 28, 39}));
    ASSERT_TRUE(named.checkBaseLine());
    EXPECT_EQ(text(6051), "B1");
    EXPECT_EQ(text(6052), "B2");
    ProDataC next;
    ASSERT_TRUE(next.loadLastBaseLine(true));
    EXPECT_EQ(narrow(next.getBasePoint2().id), "B2");
    EXPECT_EQ(next.getBasePoint2().east, 17.0);
    EXPECT_EQ(next.getBasePoint2().north, 28.0);
}
} // namespace
