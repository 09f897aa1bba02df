// The reference plane's point taking and geometry against values worked
// out apart (by hand, and numpy's cross product and projections).
#include <gtest/gtest.h>

#include <cmath>

#include "app/framework/FixStringT.h"
#include "app/programs/reference/RLICoordPointC.h"
#include "app/programs/reference/plane/RefPlaneStateT.h"
#include "platform/CoreTypes.h"

namespace
{
struct XyzT
{
    double e;
    double n;
    double h;
};

void place(RefPlaneStateT& state, int slot, const XyzT& p)
{
    state.points[slot].easting = p.e;
    state.points[slot].northing = p.n;
    state.points[slot].height = p.h;
}

std::int32_t take(RefPlaneStateT& state, int slot, const char* id, const XyzT& p)
{
    FixStringT text;
    text.assignNarrow(id);
    return takeMeasuredPlanePoint(state, slot, text, p.e, p.n, p.h);
}

TEST(RefPlaneGeometry, APointClassStartsAndClearsWithoutValues)
{
    RLICoordPointC point;
    EXPECT_FALSE(point.isPlanValid());
    point.setId("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    EXPECT_STREQ(point.id, "ABCDEFGHIJKLMNOPQ"); // 17 characters kept
    point.easting = 1.0;
    EXPECT_FALSE(point.isPlanValid());
    point.northing = 2.0;
    EXPECT_TRUE(point.isPlanValid());
    EXPECT_FALSE(point.isComplete());
    point.source = 7;
    point.clear();
    EXPECT_STREQ(point.id, "");
    EXPECT_EQ(point.easting, INVALID_DOUBLE);
    EXPECT_EQ(point.source, 0);
}

// Right triangles in a horizontal plane: |t| = m^2 |n| = leg^2 * leg for legs 1 and leg.
TEST(RefPlaneGeometry, ThreePointsSpanAPlaneOnlyAboveTheLimit)
{
    struct CaseT
    {
        double leg;
        double tilt;
        bool plane;
    } const cases[] = {
        {0.2, 0.0, false},  // t = 0.008
        {0.22, 0.0, true},  // t = 0.0106
        {0.0, 0.0, false},  // on one line
        {0.22, 5.0, true},  // the same triangle tilted up
    };
    for (const CaseT& c : cases)
    {
        RefPlaneStateT state;
        place(state, 0, {10.0, 20.0, 3.0});
        place(state, 1, {11.0, 20.0, 3.0});
        place(state, 2, {10.0, 20.0 + c.leg, 3.0 + c.tilt});
        EXPECT_EQ(isPlaneDefined(state), c.plane) << c.leg << " " << c.tilt;
    }
    RefPlaneStateT missing;
    place(missing, 0, {0.0, 0.0, 0.0});
    place(missing, 1, {10.0, 0.0, 0.0});
    place(missing, 2, {0.0, 10.0, INVALID_DOUBLE});
    EXPECT_FALSE(isPlaneDefined(missing));
}

TEST(RefPlaneGeometry, IdenticalPointsAreRefusedAgainstEarlierPlanePointsOnly)
{
    const XyzT p0 = {100.0, 200.0, 30.0};
    struct CaseT
    {
        int slot;
        XyzT point;
        std::int32_t result;
    } const cases[] = {
        {1, {100.0009, 200.0009, 30.0009}, REF_PLANE_IDENTICAL},
        {1, {100.001, 200.0, 30.0}, REF_PLANE_TAKEN},
        {1, {100.0, 200.001, 30.0}, REF_PLANE_TAKEN},
        {1, {100.0, 200.0, 30.001}, REF_PLANE_TAKEN},
        {2, {100.0, 200.0, 30.0}, REF_PLANE_IDENTICAL},       // the first point
        {2, {110.0, 200.0, 30.0005}, REF_PLANE_IDENTICAL},    // the second point
        {3, {100.0, 200.0, 30.0}, REF_PLANE_TAKEN},           // the measured point: never compared
        {2, {105.0, 200.0, INVALID_DOUBLE}, REF_PLANE_INCOMPLETE},
        {3, {INVALID_DOUBLE, 1.0, 1.0}, REF_PLANE_INCOMPLETE},
    };
    for (const CaseT& c : cases)
    {
        RefPlaneStateT state;
        ASSERT_EQ(take(state, 0, "P1", p0), REF_PLANE_TAKEN);
        if (c.slot >= 2)
            ASSERT_EQ(take(state, 1, "P2", {110.0, 200.0, 30.0}), REF_PLANE_TAKEN);
        place(state, c.slot, {1.0, 1.0, 1.0});
        EXPECT_EQ(take(state, c.slot, "X7", c.point), c.result) << c.slot << " " << c.point.e;
        const RLICoordPointC& taken = state.points[c.slot];
        if (c.result == REF_PLANE_TAKEN)
        {
            EXPECT_STREQ(taken.id, "X7");
            EXPECT_EQ(taken.easting, c.point.e);
            EXPECT_EQ(taken.height, c.point.h);
        }
        else
        {
            EXPECT_STREQ(taken.id, "");
            EXPECT_EQ(taken.easting, INVALID_DOUBLE);
            EXPECT_EQ(taken.height, INVALID_DOUBLE);
        }
    }
}

struct OffsetCaseT
{
    const char* name;
    XyzT p1, p2, p3, q;
    double d, y, x;
    XyzT foot;
};

TEST(RefPlaneGeometry, OffsetFootAndPositionInThePlane)
{
    const OffsetCaseT cases[] = {
        // Counter-clockwise in plan: n points down, a point above has negative d.
        {"ccw", {100, 200, 10}, {110, 200, 10}, {100, 210, 10}, {103, 204, 12}, -2.0, 4.0, 3.0, {103, 204, 10}},
        // The same points clockwise: the same |d|, the other sign; y is
        // positive on P3's side.
        {"cw", {100, 200, 10}, {100, 210, 10}, {110, 200, 10}, {103, 204, 12}, 2.0, 3.0, 4.0, {103, 204, 10}},
        // Below, on the side away from P3, behind P1.
        {"ccw below", {100, 200, 10}, {110, 200, 10}, {100, 210, 10}, {97, 195, 7}, 3.0, -5.0, -3.0, {97, 195, 10}},
        // A tilted plane (numpy: n = cross(v, u), projections on unit vectors).
        {"tilted",
         {1000.0, 2000.0, 50.0},
         {1012.0, 2005.0, 51.5},
         {1003.0, 1994.0, 58.0},
         {1009.0, 2001.0, 56.0},
         1.273687231711409,
         5.428061552952121,
         9.32276078279058,
         {1009.4608213278087, 2000.1394867041938, 55.18180703021712}},
    };
    for (const OffsetCaseT& c : cases)
    {
        RefPlaneStateT state;
        place(state, 0, c.p1);
        place(state, 1, c.p2);
        place(state, 2, c.p3);
        place(state, 3, c.q);
        double d = 0.0;
        double y = 0.0;
        double x = 0.0;
        ASSERT_TRUE(planeOffsetOfPoint(state, d, y, x)) << c.name;
        EXPECT_NEAR(d, c.d, 1e-9) << c.name;
        EXPECT_NEAR(y, c.y, 1e-9) << c.name;
        EXPECT_NEAR(x, c.x, 1e-9) << c.name;
        EXPECT_NEAR(state.foot.easting, c.foot.e, 1e-9) << c.name;
        EXPECT_NEAR(state.foot.northing, c.foot.n, 1e-9) << c.name;
        EXPECT_NEAR(state.foot.height, c.foot.h, 1e-9) << c.name;
    }
}

TEST(RefPlaneGeometry, APointAboveTheFirstPointEndsAfterAnUnsignedOffset)
{
    RefPlaneStateT state;
    place(state, 0, {100, 200, 10});
    place(state, 1, {110, 200, 10});
    place(state, 2, {100, 210, 10});
    place(state, 3, {100, 200, 15});
    double d = 0.0;
    double y = 0.0;
    double x = 0.0;
    EXPECT_FALSE(planeOffsetOfPoint(state, d, y, x));
    EXPECT_DOUBLE_EQ(d, 5.0); // counter-clockwise would sign it negative
    EXPECT_EQ(y, INVALID_DOUBLE);
    EXPECT_EQ(x, INVALID_DOUBLE);
    EXPECT_EQ(state.foot.easting, INVALID_DOUBLE);

    place(state, 3, {100, 200, INVALID_DOUBLE});
    EXPECT_FALSE(planeOffsetOfPoint(state, d, y, x));
    EXPECT_EQ(d, INVALID_DOUBLE);
}

// A foot point on the line P1-P2 whose radicand r^2 - x^2 rounds to
// -2.7e-12: y is 0, never NaN.
TEST(RefPlaneGeometry, AFootPointOnTheFirstLineIsAtZeroAcross)
{
    RefPlaneStateT state;
    place(state, 0, {445.387, 721.54, 22.876});
    place(state, 1, {945.271, 901.427, 3.059});
    place(state, 2, {450.387, 728.54, 34.376000000000005});
    place(state, 3, {530.3672799999999, 752.1207899999999, 19.50711});
    double d = 1.0;
    double y = 1.0;
    double x = 0.0;
    ASSERT_TRUE(planeOffsetOfPoint(state, d, y, x));
    EXPECT_EQ(y, 0.0);
    EXPECT_NEAR(x, 90.37799580503315, 1e-9);
    EXPECT_NEAR(d, 0.0, 1e-9);
}
} // namespace
