/*
 * Checks the plan and spatial coordinate points: which parts of a point count as present, how
 * points are copied and compared, and how near or how far along a segment they lie. A missing
 * coordinate holds a marker value, and validity, dimension and comparison results depend on it.
 * Most tests run a table of cases through one method and print the case when it fails. Two
 * argument orders matter throughout: the plan point takes east first, the spatial point north
 * first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "app/framework/CoordPointC.h"
#include "app/framework/PlanCoordPointC.h"

namespace {
// A NaN is unequal to everything, itself included, so a comparison with the marker does not
// recognise it as missing.
const double NaN = std::numeric_limits<double>::quiet_NaN();
const double INV = INVALID_DOUBLE;
} // namespace

TEST(CoordPoint, ConstructionAndValidity)
{
    // The three flags are the expected answers for plan, height and both together. The dimension
    // is 2 for the plan plus 1 for the height.
    struct Case
    {
        const char* what;
        CoordPointC point;
        bool plan, height, full;
        int dimension;
    };
    // With three arguments the last one is the tag and not a height, so (1000.0, 5000.0, 0) has
    // dimension 2. A plan with just one of its two coordinates counts as none: "east missing" has
    // a north and a height but dimension 1.
    const Case cases[] = {
        {"default", CoordPointC(), false, false, false, 0},
        {"all three", CoordPointC(5000.0, 1000.0, 50.0, 4), true, true, true, 3},
        {"plan only", CoordPointC(1000.0, 5000.0, 0), true, false, false, 2},
        {"height only", CoordPointC(INV, INV, 12.0, 0), false, true, false, 1},
        {"east missing", CoordPointC(5000.0, INV, 12.0, 0), false, true, false, 1},
        {"north missing, no height", CoordPointC(INV, 1.0, INV, 0), false, false, false, 0},
        // A NaN is no value for the tests, yet it is not the marker.
        {"NaN height", CoordPointC(1.0, 2.0, NaN, 0), true, false, false, 3},
        {"NaN east", CoordPointC(1.0, NaN, 3.0, 0), false, true, false, 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.point.isValid(), c.plan) << c.what;
        EXPECT_EQ(c.point.isHeightValid(), c.height) << c.what;
        EXPECT_EQ(c.point.isValid3D(), c.full) << c.what;
        EXPECT_EQ(c.point.dimension(), c.dimension) << c.what;
    }

    const CoordPointC p(5000.0, 1000.0, 50.0, 7);
    EXPECT_EQ(p.getEast(), 1000.0) << "north comes first";
    EXPECT_EQ(p.getNorth(), 5000.0);
    EXPECT_EQ(p.getHeight(), 50.0);
    EXPECT_EQ(p.getTag(), 7);
    EXPECT_EQ(CoordPointC().getTag(), 0);

    // Conversion keeps the meaning and not the order: east 3 and north 4 stay what they are,
    // although this class takes north first. Height stays missing and the tag becomes 0.
    const CoordPointC fromPlan(PlanCoordPointC(3.0, 4.0));
    EXPECT_EQ(fromPlan.getEast(), 3.0);
    EXPECT_EQ(fromPlan.getNorth(), 4.0);
    EXPECT_FALSE(fromPlan.isHeightValid());
    EXPECT_EQ(fromPlan.getTag(), 0);

    const PlanCoordPointC plan;
    EXPECT_FALSE(plan.isValid());
}

TEST(CoordPoint, CopiesAndEquality)
{
    CoordPointC a(1.0, 2.0, 3.0, 4);
    CoordPointC b;
    b.assign(a);
    EXPECT_TRUE(b.equals(a));
    // Assigning a point to itself must leave it unchanged.
    b.assign(b);
    EXPECT_TRUE(b.equals(a));
    b.setTag(5);
    EXPECT_FALSE(b.equals(a)) << "the tag takes part";
    // The qualified call uses the comparison of the base class, which looks at east and north
    // alone, so the changed tag does not matter.
    EXPECT_TRUE(b.PlanCoordPointC::equals(a));
    CoordPointC c = a;
    c.setHeight(3.5);
    EXPECT_FALSE(c.equals(a));

    // Validity is asked through the base as the views do.
    std::unique_ptr<PlanCoordPointC> owned = std::make_unique<CoordPointC>(1.0, 2.0, 0);
    EXPECT_TRUE(owned->isValid());
}

TEST(CoordPoint, DistanceAndNearness)
{
    const PlanCoordPointC a(0.0, 0.0);
    // Forms a 3-4-5 triangle with the origin, so the distance is exactly 5 and the strict limit
    // can be tested on it.
    const PlanCoordPointC b(3.0, 4.0);
    EXPECT_DOUBLE_EQ(a.distance(b), 5.0);
    EXPECT_TRUE(a.isNear(b, 5.0001));
    EXPECT_FALSE(a.isNear(b, 5.0)) << "strictly less than the tolerance";
    EXPECT_FALSE(PlanCoordPointC().isNear(a, 1e300)) << "an invalid point is near nothing";
    EXPECT_FALSE(PlanCoordPointC(NaN, 0.0).isNear(a, 1e300));

    const CoordPointC p(0.0, 0.0, 10.0, 0);
    // Plan and height are held to the tolerance separately. The differences 0.0005 and 0.0009 both
    // pass 0.001, while a combined spatial distance of about 0.00103 would not.
    EXPECT_TRUE(p.isNear(CoordPointC(0.0, 0.0005, 10.0009, 0), 0.001));
    EXPECT_FALSE(p.isNear(CoordPointC(0.0, 0.0005, 10.002, 0), 0.001));
    EXPECT_FALSE(CoordPointC(0.0, 0.0, 0).isNear(CoordPointC(0.0, 0.0, 0), 1.0)) << "no height";
    // Height alone is compared here, so missing plan coordinates do no harm: 0.5 is less than 0.6.
    EXPECT_TRUE(p.isHeightNear(CoordPointC(INV, INV, 10.5, 0), 0.6));
}

TEST(CoordPoint, PositionAlongASegment)
{
    struct Case
    {
        PlanCoordPointC a, b, p;
        int expected;
    };
    // The result is 1 beyond B, -1 before A and 0 between them, judged by the ratio of the offset
    // from A to the length on each axis that varies. P (15, 3) gives 15 / 10 = 1.5, so 1; P (10,
    // 0) gives exactly 1 and still counts as between. On the diagonal (11, 5) gives 1.1 and 0.5,
    // which disagree, so 0.
    const Case cases[] = {
        // Only the east axis varies along A (0, 0) to B (10, 0).
        {{0, 0}, {10, 0}, {15, 3}, 1},
        {{0, 0}, {10, 0}, {5, 3}, 0},
        {{0, 0}, {10, 0}, {-1, 0}, -1},
        {{0, 0}, {10, 0}, {10, 0}, 0},
        // Only north.
        {{0, 0}, {0, 10}, {7, 11}, 1},
        {{0, 0}, {0, -10}, {0, 1}, -1},
        // Both axes: beyond or before only when both ratios agree.
        {{0, 0}, {10, 10}, {11, 12}, 1},
        {{0, 0}, {10, 10}, {11, 5}, 0},
        {{0, 0}, {10, 10}, {-1, -2}, -1},
        {{0, 0}, {10, 10}, {-1, 5}, 0},
        // A segment shorter than 0.0001 on both axes tells nothing.
        {{0, 0}, {0.00005, 0.00005}, {100, 100}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.a.positionAlong(c.b, c.p), c.expected)
            << "P (" << c.p.getEast() << ", " << c.p.getNorth() << ")";
}

TEST(CoordPoint, CompareWithinTolerances)
{
    struct Case
    {
        const char* what;
        CoordPointC a, b;
        int dimensions;
        double planTolerance;
        int expected;
    };
    // Used for one dimension only. In three dimensions a height difference of 0.5 is out at a plan
    // tolerance of 0.01, although it would pass this one.
    const double heightTol = 1.0;
    const CoordPointC base(100.0, 200.0, 10.0, 0);
    // Binary fractions, so that "equal to the tolerance" is exact.
    const double eighth = 0.125;
    // Expected results are 0 for within, 26 for a difference that is too large, and 2 when no
    // comparison is possible, either because a point lacks a needed value or because the dimension
    // is not 1, 2 or 3.
    const Case cases[] = {
        {"3D: height held to the plan tolerance", base, CoordPointC(100.005, 200.0, 10.5, 0), 3, 0.01, 26},
        {"3D within", base, CoordPointC(100.005, 200.005, 10.005, 0), 3, 0.01, 0},
        {"3D: difference equal to the tolerance is within", base,
         CoordPointC(100.0 + eighth, 200.0 - eighth, 10.0 + eighth, 0), 3, eighth, 0},
        {"2D ignores the height", base, CoordPointC(100.005, 200.0, 50.0, 0), 2, 0.01, 0},
        {"2D north out", base, CoordPointC(100.02, 200.0, 10.0, 0), 2, 0.01, 26},
        {"2D east out", base, CoordPointC(100.0, 199.98, 10.0, 0), 2, 0.01, 26},
        {"1D height within", base, CoordPointC(0.0, 0.0, 10.9, 0), 1, 0.01, 0},
        {"1D height equal to the tolerance", base, CoordPointC(0.0, 0.0, 11.0, 0), 1, 0.01, 0},
        {"1D height out", base, CoordPointC(0.0, 0.0, 11.1, 0), 1, 0.01, 26},
        {"height-only point compared in plan", CoordPointC(INV, INV, 1.0, 0), base, 2, 0.01, 2},
        {"plan-only point compared in 3D", CoordPointC(100.0, 200.0, 0), base, 3, 0.01, 2},
        {"plan-only point has no height to compare", CoordPointC(100.0, 200.0, 0),
         CoordPointC(100.0, 200.0, 0), 1, 0.01, 2},
        {"unknown dimensions", base, base, 4, 0.01, 2},
        {"dimensions 0", base, base, 0, 0.01, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.a.compareWithin(c.b, c.dimensions, c.planTolerance, heightTol), c.expected) << c.what;
}
