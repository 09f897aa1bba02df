// The coordinate-geometry computations over explicit values: the worked
// cases of each task, its refusals and degenerate inputs, and the sweep of
// hand-picked, seeded random and near-axis cases that check_cogo.py computes
// again from textbook formulas.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "app/programs/cogo/CogoCalc.h"
#include "app/services/PlaneOffsetCalc.h"

namespace
{
// Checks the plan and plane computations as free functions, without the application around them.
// The first tests compare tables of worked cases with expected values, where CALC_NONE stands for
// a result that must be missing. The last test passes hand-picked, near-axis and random cases to
// CogoSweepC, which calls the same functions and writes inputs and results as one text line per
// case, without judging them. That test needs a file name in the environment and is skipped
// otherwise.
constexpr double CALC_NONE = INVALID_DOUBLE;
// Used for coordinates and lengths whose expected values are exact. expectValue has a wider
// tolerance of its own because its tables hold rounded numbers.
constexpr double CALC_EPS = 1e-9;

PlanCoordPointC plan(double e, double n)
{
    return PlanCoordPointC(e, n);
}

// The helper takes easting first, as plan does, while the CoordPointC constructor takes northing
// first. Building points directly in a table would make it easy to swap the axes.
CoordPointC space(double e, double n, double h)
{
    return CoordPointC(n, e, h, 0);
}

// The plan point expected (or missing when e is CALC_NONE).
void expectPlan(const PlanCoordPointC& p, double e, double n, const std::string& what)
{
    // The marker is compared exactly, which works because the tables pass the constant itself. The
    // northing given is ignored in this case, so rows may put 0 there, but both coordinates of the
    // result must be missing.
    if (e == CALC_NONE)
    {
        EXPECT_FALSE(isValidDouble(p.getEast())) << what;
        EXPECT_FALSE(isValidDouble(p.getNorth())) << what;
        return;
    }
    EXPECT_NEAR(p.getEast(), e, CALC_EPS) << what;
    EXPECT_NEAR(p.getNorth(), n, CALC_EPS) << what;
}

void expectValue(double value, double expected, const std::string& what)
{
    // The tolerance of 1e-6 leaves room for table values such as 5.0990195, which is the root of
    // 26 cut to seven decimals.
    if (expected == CALC_NONE)
        EXPECT_FALSE(isValidDouble(value)) << what;
    else
        EXPECT_NEAR(value, expected, 1e-6) << what;
}

TEST(CogoCalcTest, InverseGivesBearingDistancesAndGradeOnlyWhereTheyExist)
{
    struct CaseT
    {
        CoordPointC from, to;
        double bearing, hd, dh, sd, grade;
    };
    // In the second row the plan distance is 0.002 times the root of 2, and the bearing is set to
    // 0 although the points lie at 45 degrees. A height missing at either end removes the height
    // difference, slope distance and grade but leaves bearing and distance. For (-3, -4) the
    // bearing is atan(3/4) plus half a turn; for (-4, 3) it is a full turn less 0.927.
    const CaseT cases[] = {
        {space(0, 0, 100), space(3, 4, 101), 0.643501109, 5.0, 1.0, 5.0990195, 0.2},
        // Closer than 0.003 in both axes: no bearing, no grade.
        {space(0, 0, 0), space(0.002, 0.002, 1), 0.0, 0.0028284271, 1.0, 1.0000040, CALC_NONE},
        {space(0, 0, CALC_NONE), space(3, 4, 101), 0.643501109, 5.0, CALC_NONE, CALC_NONE, CALC_NONE},
        {space(0, 0, 100), space(3, 4, CALC_NONE), 0.643501109, 5.0, CALC_NONE, CALC_NONE, CALC_NONE},
        // Bearings in every quadrant stay in [0, 2 pi).
        {space(0, 0, 0), space(-3, -4, 0), 0.643501109 + 3.14159265358979, 5.0, 0.0, 5.0, 0.0},
        {space(0, 0, 0), space(-4, 3, 0), 2 * 3.14159265358979 - 0.927295218, 5.0, 0.0, 5.0, 0.0},
    };
    for (const CaseT& c : cases)
    {
        CogoInverseT out;
        // The call succeeds for all these rows, also where heights or the grade are missing, so a
        // caller has to test each of those values before using it.
        EXPECT_TRUE(cogoInverse(c.from, c.to, out));
        const std::string what = std::to_string(c.to.getEast()) + "," + std::to_string(c.to.getNorth());
        expectValue(out.bearing, c.bearing, what + " bearing");
        expectValue(out.distance, c.hd, what + " hd");
        expectValue(out.heightDiff, c.dh, what + " dh");
        expectValue(out.slopeDistance, c.sd, what + " sd");
        expectValue(out.grade, c.grade, what + " grade");
    }
    // A point without plan position: no bearing, no distance.
    CogoInverseT out;
    // One missing coordinate is enough for the refusal, even though the northing is given.
    EXPECT_FALSE(cogoInverse(space(0, 0, 0), space(CALC_NONE, 4, 0), out));
}

TEST(CogoCalcTest, TraverseAndTheIntersectionsOfRaysAndCircles)
{
    PlanCoordPointC p;
    // Offset 0, right, left.
    for (const double offset : {0.0, 1.0, -1.0})
    {
        // Along bearing 0 the offset goes straight into the easting: offset 1 gives (1, 10) and -1
        // gives (-1, 10), so positive is to the right.
        EXPECT_TRUE(cogoTraverse(plan(0, 0), 0.0, 10.0, offset, p));
        expectPlan(p, offset, 10.0, "traverse " + std::to_string(offset));
    }
    // A missing distance is refused instead of being used as a number.
    EXPECT_FALSE(cogoTraverse(plan(0, 0), 0.0, CALC_NONE, 0.0, p));

    const double quarter = COGO_PI / 4.0;
    // The rays run north-east from (0, 0) and north-west from (10, 0), and meet halfway at (5, 5).
    EXPECT_TRUE(cogoBearingBearing(plan(0, 0), quarter, plan(10, 0), 7 * quarter, p));
    expectPlan(p, 5.0, 5.0, "bb");
    // One north-south line; rays meeting behind point 2; behind point 1.
    EXPECT_FALSE(cogoBearingBearing(plan(0, 0), 0.0, plan(0, 10), COGO_PI, p));
    // A bearing counts in its forward direction only. The full lines still cross at (5, 5), but
    // 135 degrees from (10, 0) leads away from that crossing.
    EXPECT_FALSE(cogoBearingBearing(plan(0, 0), quarter, plan(10, 0), 3 * quarter, p));
    // Here 225 degrees turns the first ray away from (5, 5), while the second one still runs
    // towards it.
    EXPECT_FALSE(cogoBearingBearing(plan(0, 0), 5 * quarter, plan(10, 0), 7 * quarter, p));
    // A ray due north crossing one at 45 degrees.
    EXPECT_TRUE(cogoBearingBearing(plan(2, 0), 0.0, plan(0, 0), quarter, p));
    // The northward ray keeps east 2, and the other one has equal easting and northing, which
    // gives (2, 2).
    expectPlan(p, 2.0, 2.0, "bb north");

    // e3, n3 is the solution expected in the first output and e4, n4 the one in the second. A row
    // with CALC_NONE for e3 also expects the call to return false.
    struct CircleT
    {
        PlanCoordPointC centre;
        double radius;
        double e3, n3, e4, n4;
    };
    // The ray starts at (0, 0) and runs due north, so the solutions lie at the centre's northing
    // plus and minus half the chord: 10 - 4 and 10 + 4 in the first row. For the centre at 4.99998
    // the exact crossings would be about 0.028 m apart, yet one point at 4.99998 - 5 = -0.00002 is
    // expected. For (3, 2) they are -2 and 6, and only 6 is ahead of the start.
    const CircleT rays[] = {
        {plan(3, 10), 5.0, 0.0, 6.0, 0.0, 14.0},
        // Tangent: one solution.
        {plan(5, 10), 5.0, 0.0, 10.0, CALC_NONE, CALC_NONE},
        // Within 1e-5 of tangent: one solution, on the circle.
        {plan(4.99998, 10), 5.0, -0.00002, 10.0, CALC_NONE, CALC_NONE},
        // Only the second solution ahead: it moves into point 3.
        {plan(3, 2), 5.0, 0.0, 6.0, CALC_NONE, CALC_NONE},
        // Missing the circle; radius 0; the circle behind the start.
        {plan(10, 10), 5.0, CALC_NONE, 0, CALC_NONE, 0},
        {plan(3, 10), 0.0, CALC_NONE, 0, CALC_NONE, 0},
        {plan(0, -20), 5.0, CALC_NONE, 0, CALC_NONE, 0},
    };
    for (const CircleT& c : rays)
    {
        PlanCoordPointC first;
        PlanCoordPointC second;
        const std::string what = "bd " + std::to_string(c.centre.getEast()) + " r " + std::to_string(c.radius);
        // The return value has to agree with the first solution: a single solution must therefore
        // be found there and never in the second output alone.
        EXPECT_EQ(cogoBearingDistance(plan(0, 0), 0.0, c.centre, c.radius, first, second), c.e3 != CALC_NONE)
            << what;
        expectPlan(first, c.e3, c.n3, what);
        expectPlan(second, c.e4, c.n4, what);
    }

    // The first circle is always centred on (0, 0) with radius r1, so a row holds only the second
    // centre and the two radii.
    struct TwoT
    {
        PlanCoordPointC p2;
        double r1, r2;
        double e3, n3, e4, n4;
    };
    // In the first row the solutions lie at east 4, halfway between the centres, and the root of
    // 25 - 16 = 3 to either side, the left one first. Touching circles meet 3 m along the line of
    // centres. In the failing rows the radii add up to less than the distance, differ by more than
    // it, or the centres coincide and give no direction.
    const TwoT circles[] = {
        {plan(8, 0), 5.0, 5.0, 4.0, 3.0, 4.0, -3.0},
        // Touching (c exactly 1): one solution.
        {plan(5, 0), 3.0, 2.0, 3.0, 0.0, CALC_NONE, CALC_NONE},
        // Apart; one inside the other; concentric.
        {plan(5, 0), 1.0, 1.0, CALC_NONE, 0, CALC_NONE, 0},
        {plan(1, 0), 5.0, 1.0, CALC_NONE, 0, CALC_NONE, 0},
        {plan(0, 0), 5.0, 5.0, CALC_NONE, 0, CALC_NONE, 0},
    };
    for (const TwoT& c : circles)
    {
        PlanCoordPointC first;
        PlanCoordPointC second;
        const std::string what = "dd " + std::to_string(c.p2.getEast()) + " " + std::to_string(c.r1);
        EXPECT_EQ(cogoDistanceDistance(plan(0, 0), c.r1, c.p2, c.r2, first, second), c.e3 != CALC_NONE) << what;
        expectPlan(first, c.e3, c.n3, what);
        expectPlan(second, c.e4, c.n4, what);
    }
}

TEST(CogoCalcTest, LinesOffsetsAndExtensions)
{
    PlanCoordPointC p;
    // The crossing lies beyond the points: the lines are unbounded.
    EXPECT_TRUE(cogoFourPoints(plan(0, 0), plan(1, 0), plan(5, 1), plan(5, 2), p));
    expectPlan(p, 5.0, 0.0, "fp");
    EXPECT_FALSE(cogoFourPoints(plan(0, 0), plan(1, 0), plan(0, 1), plan(1, 1), p));
    // p still held (5, 0) from the call above, so this also shows that a refusal clears the
    // output.
    expectPlan(p, CALC_NONE, 0, "fp parallel");
    // Two equal points define no direction, so the first line doesn't exist.
    EXPECT_FALSE(cogoFourPoints(plan(1, 1), plan(1, 1), plan(5, 1), plan(5, 2), p));

    // along is measured from the first point of the line, negative behind it, and offset is
    // positive to the right of the direction towards the second point.
    struct OffsetT
    {
        PlanCoordPointC point;
        double footE, footN, along, offset;
    };
    // Line due north: the direct branch.
    const OffsetT north[] = {
        {plan(2, 5), 0.0, 5.0, 5.0, 2.0},
        {plan(2, -5), 0.0, -5.0, -5.0, 2.0},
        {plan(-2, 5), 0.0, 5.0, 5.0, -2.0},
    };
    // The point (2, -5) lies behind the start and still gets the foot (0, -5) with along -5: the
    // foot isn't limited to the stretch between the two points.
    for (const OffsetT& c : north)
    {
        PlanCoordPointC foot;
        double along = 0.0;
        double offset = 0.0;
        EXPECT_TRUE(cogoDistanceOffset(plan(0, 0), plan(0, 10), c.point, foot, along, offset));
        const std::string what = "do " + std::to_string(c.point.getEast()) + "," + std::to_string(c.point.getNorth());
        expectPlan(foot, c.footE, c.footN, what);
        EXPECT_NEAR(along, c.along, CALC_EPS) << what;
        EXPECT_NEAR(offset, c.offset, CALC_EPS) << what;
    }
    // Within 1e-9 rad of due east: the foot within 1e-6 m of the
    // orthogonal projection.
    {
        // The tilt puts the line almost, but not exactly, on the east axis, so that the direct
        // handling of an exact axis doesn't apply and the general formula has to stay accurate.
        const double tilt = 1e-9;
        const PlanCoordPointC p2 = plan(10.0 * std::cos(tilt), 10.0 * std::sin(tilt));
        PlanCoordPointC foot;
        double along = 0.0;
        double offset = 0.0;
        EXPECT_TRUE(cogoDistanceOffset(plan(0, 0), p2, plan(3, 4), foot, along, offset));
        const double ux = std::cos(tilt);
        const double uy = std::sin(tilt);
        // Projecting (3, 4) on the unit direction (ux, uy) gives the distance along the line,
        // about 3, and t times that direction is the expected foot.
        const double t = 3 * ux + 4 * uy;
        EXPECT_NEAR(foot.getEast(), t * ux, 1e-6);
        EXPECT_NEAR(foot.getNorth(), t * uy, 1e-6);
        EXPECT_NEAR(along, t, 1e-6);
        // The cross product is positive for a point on the left, so it is negated to match the
        // convention that right is positive. The point lies north of an eastward line, which gives
        // about -4.
        EXPECT_NEAR(offset, -(4 * ux - 3 * uy), 1e-6);
    }
    PlanCoordPointC foot;
    double along = 0.0;
    double offset = 0.0;
    EXPECT_FALSE(cogoDistanceOffset(plan(1, 1), plan(1, 1), plan(3, 4), foot, along, offset));

    // This is the reverse of the distance-offset task: 5 m along the northward line and 2 m to the
    // right lead to (2, 5), with the foot at (0, 5).
    EXPECT_TRUE(cogoPointByDistanceOffset(plan(0, 0), plan(0, 10), 5.0, 2.0, p, foot));
    expectPlan(p, 2.0, 5.0, "spdo");
    expectPlan(foot, 0.0, 5.0, "spdo foot");
    // Both signs are negative here, so the result lies behind the first point and on the left.
    EXPECT_TRUE(cogoPointByDistanceOffset(plan(0, 0), plan(0, 10), -5.0, -2.0, p, foot));
    expectPlan(p, -2.0, -5.0, "spdo behind, left");
    EXPECT_FALSE(cogoPointByDistanceOffset(plan(1, 1), plan(1, 1), 5.0, 2.0, p, foot));

    // From point 2 backwards; from point 1 on; no start; one point twice.
    EXPECT_TRUE(cogoLineExtension(plan(0, 0), plan(0, 10), plan(0, 10), -3.0, p));
    // The sign of the length refers to the direction from point 1 to point 2, whichever of them is
    // the start: from north 10, a length of -3 leads to 7.
    expectPlan(p, 0.0, 7.0, "extension back");
    EXPECT_TRUE(cogoLineExtension(plan(0, 0), plan(0, 10), plan(0, 0), 15.0, p));
    expectPlan(p, 0.0, 15.0, "extension");
    // A default point has no position and can't serve as the start, although the line itself is
    // good.
    EXPECT_FALSE(cogoLineExtension(plan(0, 0), plan(0, 10), PlanCoordPointC(), 15.0, p));
    EXPECT_FALSE(cogoLineExtension(plan(1, 1), plan(1, 1), plan(1, 1), 15.0, p));
}

TEST(CogoCalcTest, PlaneOffsetFootDistanceAxisAndRefusals)
{
    // The first three points span the plane and the fourth is projected on it. For a row with ok
    // false the foot and distance entries are only fillers and are not compared.
    struct CaseT
    {
        CoordPointC p[4];
        bool ok;
        double axisE, axisN, axisH;
        double footE, footN, footH, distance;
    };
    // The first plane is level, so (3, 4, 5) drops to (3, 4, 0) and lies 5 m off. The second is a
    // wall along north 0, which moves (2, 7, 1) by 7 m to (2, 0, 1). The collinear row expects an
    // axis pointing north although no plane exists, so callers must go by the return value and not
    // by the axis.
    const CaseT cases[] = {
        {{space(0, 0, 0), space(10, 0, 0), space(0, 10, 0), space(3, 4, 5)}, true, 0, 0, 1, 3, 4, 0, 5},
        {{space(0, 0, 0), space(10, 0, 0), space(0, 0, 10), space(2, 7, 1)}, true, 0, 1, 0, 2, 0, 1, 7},
        // On the plane: distance 0, the foot is the point.
        {{space(0, 0, 0), space(10, 0, 0), space(0, 10, 0), space(3, 4, 0)}, true, 0, 0, 1, 3, 4, 0, 0},
        // Collinear; a tiny triangle (|w| < 0.01): refused, the axis written.
        {{space(0, 0, 0), space(10, 0, 0), space(20, 0, 0), space(3, 4, 5)}, false, 0, 1, 0, 0, 0, 0, 0},
        {{space(0, 0, 0), space(0.1, 0, 0), space(0, 0.1, 0), space(3, 4, 5)}, false, 0, 0, 1, 0, 0, 0, 0},
    };
    for (const CaseT& c : cases)
    {
        // The foot starts with real numbers so that a refusal can be seen to clear it.
        CoordPointC foot(7, 7, 7, 0);
        double distance = CALC_NONE;
        CoordPointC axis;
        double test = 0.0;
        EXPECT_EQ(computePlaneOffset(c.p[0], c.p[1], c.p[2], c.p[3], foot, distance, axis, test), c.ok);
        // The axis is compared exactly: for these planes its components have to be 0 or 1, without
        // rounding. The check comes before the branch on ok because refused rows get an axis as
        // well.
        EXPECT_EQ(axis.getEast(), c.axisE);
        EXPECT_EQ(axis.getNorth(), c.axisN);
        EXPECT_EQ(axis.getHeight(), c.axisH);
        if (!c.ok)
        {
            EXPECT_FALSE(isValidDouble(foot.getEast()));
            EXPECT_FALSE(isValidDouble(distance));
            continue;
        }
        EXPECT_NEAR(foot.getEast(), c.footE, CALC_EPS);
        EXPECT_NEAR(foot.getNorth(), c.footN, CALC_EPS);
        EXPECT_NEAR(foot.getHeight(), c.footH, CALC_EPS);
        EXPECT_NEAR(distance, c.distance, CALC_EPS);
    }
    // Point 4 without height: refused before anything but the cleared foot.
    CoordPointC foot(7, 7, 7, 0);
    double distance = CALC_NONE;
    CoordPointC axis;
    // The value 42 is a marker that must survive the call. Unlike the refusals in the table, this
    // one happens before the axis is written, so the axis keeps its empty default.
    double test = 42.0;
    EXPECT_FALSE(computePlaneOffset(space(0, 0, 0), space(10, 0, 0), space(0, 10, 0), space(3, 4, CALC_NONE), foot,
                                    distance, axis, test));
    EXPECT_FALSE(isValidDouble(foot.getEast()));
    EXPECT_EQ(test, 42.0);
    EXPECT_FALSE(isValidDouble(axis.getEast()));
}

// ---- The sweep for the independent check ----

class CogoSweepC
{
public:
    // The file is borrowed: the caller opens it, keeps it open for as long as the sweep writes,
    // and closes it.
    explicit CogoSweepC(std::FILE* out) : m_out(out) {}

    void value(double v)
    {
        // Seventeen significant digits let a reader recover the exact double. A missing value
        // becomes the word none, so it still takes up one column and the following ones don't
        // shift.
        if (isValidDouble(v))
            std::fprintf(m_out, " %.17g", v);
        else
            std::fprintf(m_out, " none");
    }
    // Writes easting and northing only. Callers with points in space add the height themselves.
    void point(const PlanCoordPointC& p)
    {
        value(p.getEast());
        value(p.getNorth());
    }
    void begin(const char* task) { std::fprintf(m_out, "%s", task); }
    // The bar separates inputs from outputs. A traverse of 10 m north with offset 1 from the
    // origin gives "tra 0 0 0 10 1 | ok 1 10". The outputs are written after a failure too, so
    // each task has a fixed number of columns.
    void result(bool ok) { std::fprintf(m_out, " |%s", ok ? " ok" : " fail"); }
    void end() { std::fprintf(m_out, "\n"); }

    void inverse(const CoordPointC& a, const CoordPointC& b)
    {
        CogoInverseT out;
        const bool ok = cogoInverse(a, b, out);
        begin("inv");
        // Taking the addresses in the list avoids copying the points. Each one contributes three
        // columns: easting, northing and height.
        for (const CoordPointC* p : {&a, &b})
        {
            point(*p);
            value(p->getHeight());
        }
        result(ok);
        // The order of these five values is part of the line format and has to match what the
        // reader of the file expects.
        for (const double v : {out.bearing, out.distance, out.heightDiff, out.slopeDistance, out.grade})
            value(v);
        end();
    }
    void traverse(const PlanCoordPointC& a, double b, double d, double o)
    {
        PlanCoordPointC p;
        const bool ok = cogoTraverse(a, b, d, o, p);
        begin("tra");
        point(a);
        value(b);
        value(d);
        value(o);
        result(ok);
        point(p);
        end();
    }
    void bb(const PlanCoordPointC& a, double b1, const PlanCoordPointC& b, double b2)
    {
        PlanCoordPointC p;
        const bool ok = cogoBearingBearing(a, b1, b, b2, p);
        begin("bb");
        point(a);
        value(b1);
        point(b);
        value(b2);
        result(ok);
        point(p);
        end();
    }
    // Both solutions are written even when there is only one; the missing one then fills two
    // columns with none.
    void bd(const PlanCoordPointC& a, double bearing, const PlanCoordPointC& c, double r)
    {
        PlanCoordPointC first;
        PlanCoordPointC second;
        const bool ok = cogoBearingDistance(a, bearing, c, r, first, second);
        begin("bd");
        point(a);
        value(bearing);
        point(c);
        value(r);
        result(ok);
        point(first);
        point(second);
        end();
    }
    void dd(const PlanCoordPointC& a, double r1, const PlanCoordPointC& b, double r2)
    {
        PlanCoordPointC first;
        PlanCoordPointC second;
        const bool ok = cogoDistanceDistance(a, r1, b, r2, first, second);
        begin("dd");
        point(a);
        value(r1);
        point(b);
        value(r2);
        result(ok);
        point(first);
        point(second);
        end();
    }
    // The reference to an array of four lets callers pass a braced list, and keeps the size known
    // for the loop below.
    void fp(const PlanCoordPointC (&q)[4])
    {
        PlanCoordPointC p;
        const bool ok = cogoFourPoints(q[0], q[1], q[2], q[3], p);
        begin("fp");
        for (const PlanCoordPointC& x : q)
            point(x);
        result(ok);
        point(p);
        end();
    }
    void distanceOffset(const PlanCoordPointC& a, const PlanCoordPointC& b, const PlanCoordPointC& x)
    {
        PlanCoordPointC foot;
        // Starting as missing means that a value the function leaves alone is written as none and
        // not as an undefined number.
        double along = CALC_NONE;
        double offset = CALC_NONE;
        const bool ok = cogoDistanceOffset(a, b, x, foot, along, offset);
        begin("do");
        point(a);
        point(b);
        point(x);
        result(ok);
        point(foot);
        value(along);
        value(offset);
        end();
    }
    // The computed point comes before its foot in the line, the same order as the function's
    // output parameters.
    void spdo(const PlanCoordPointC& a, const PlanCoordPointC& b, double along, double offset)
    {
        PlanCoordPointC p;
        PlanCoordPointC foot;
        const bool ok = cogoPointByDistanceOffset(a, b, along, offset, p, foot);
        begin("spdo");
        point(a);
        point(b);
        value(along);
        value(offset);
        result(ok);
        point(p);
        point(foot);
        end();
    }
    // The start is written as a point of its own, so a reader can tell which end of the line the
    // length was counted from.
    void extension(const PlanCoordPointC& a, const PlanCoordPointC& b, const PlanCoordPointC& start, double length)
    {
        PlanCoordPointC p;
        const bool ok = cogoLineExtension(a, b, start, length, p);
        begin("ext");
        point(a);
        point(b);
        point(start);
        value(length);
        result(ok);
        point(p);
        end();
    }
    void plane(const CoordPointC (&q)[4])
    {
        CoordPointC foot;
        double distance = CALC_NONE;
        CoordPointC axis;
        double test = 0.0;
        // axis and test are needed for the call but are not written; the line holds just the foot,
        // with its height, and the distance.
        const bool ok = computePlaneOffset(q[0], q[1], q[2], q[3], foot, distance, axis, test);
        begin("plane");
        for (const CoordPointC& x : q)
        {
            point(x);
            value(x.getHeight());
        }
        result(ok);
        point(foot);
        value(foot.getHeight());
        value(distance);
        end();
    }

private:
    std::FILE* m_out;
};

TEST(CogoCalcTest, CasesForTheIndependentCheck)
{
    const char* path = std::getenv("ORLA_COGO_OUT");
    if (path == nullptr)
        GTEST_SKIP() << "ORLA_COGO_OUT names the file of the independent check";
    // Opening with "w" empties an existing file, so it holds the cases of one run only.
    std::FILE* file = std::fopen(path, "w");
    ASSERT_NE(file, nullptr);
    CogoSweepC sweep(file);
    // An eighth of a turn; the bearings below are given as multiples of it, so 7 * q is
    // north-west.
    const double q = COGO_PI / 4.0;

    // Hand-picked, with the refusals and degenerate inputs.
    sweep.inverse(space(0, 0, 100), space(3, 4, 101));
    sweep.inverse(space(0, 0, 0), space(0.002, 0.002, 1));
    sweep.inverse(space(0, 0, CALC_NONE), space(3, 4, 101));
    for (const double o : {0.0, 1.0, -1.0})
        sweep.traverse(plan(0, 0), 0.0, 10.0, o);
    sweep.bb(plan(0, 0), q, plan(10, 0), 7 * q);
    sweep.bb(plan(0, 0), 0.0, plan(0, 10), COGO_PI);
    // Two parallel rays, both due north and 5 m apart. The line above has them on one and the same
    // line.
    sweep.bb(plan(0, 0), 0.0, plan(5, 10), 0.0);
    sweep.bb(plan(0, 0), q, plan(10, 0), 3 * q);
    sweep.bb(plan(0, 0), 5 * q, plan(10, 0), 7 * q);
    sweep.bd(plan(0, 0), 0.0, plan(3, 10), 5.0);
    sweep.bd(plan(0, 0), 0.0, plan(5, 10), 5.0);
    sweep.bd(plan(0, 0), 0.0, plan(4.99998, 10), 5.0);
    sweep.bd(plan(0, 0), 0.0, plan(3, 2), 5.0);
    sweep.bd(plan(0, 0), 0.0, plan(10, 10), 5.0);
    sweep.bd(plan(0, 0), 0.0, plan(3, 10), 0.0);
    sweep.bd(plan(0, 0), 0.0, plan(0, -20), 5.0);
    sweep.dd(plan(0, 0), 5.0, plan(8, 0), 5.0);
    sweep.dd(plan(0, 0), 3.0, plan(5, 0), 2.0);
    sweep.dd(plan(0, 0), 1.0, plan(5, 0), 1.0);
    sweep.dd(plan(0, 0), 5.0, plan(1, 0), 1.0);
    sweep.fp({plan(0, 0), plan(1, 0), plan(5, 1), plan(5, 2)});
    sweep.fp({plan(0, 0), plan(1, 0), plan(0, 1), plan(1, 1)});
    sweep.fp({plan(1, 1), plan(1, 1), plan(5, 1), plan(5, 2)});
    // These three points lie right of the line, right but behind its start, and on the left.
    for (const PlanCoordPointC& x : {plan(2, 5), plan(2, -5), plan(-2, 5)})
        sweep.distanceOffset(plan(0, 0), plan(0, 10), x);
    sweep.distanceOffset(plan(1, 1), plan(1, 1), plan(3, 4));
    sweep.spdo(plan(0, 0), plan(0, 10), 5.0, 2.0);
    sweep.spdo(plan(1, 1), plan(1, 1), 5.0, 2.0);
    sweep.extension(plan(0, 0), plan(0, 10), plan(0, 10), -3.0);
    sweep.extension(plan(1, 1), plan(1, 1), plan(1, 1), 3.0);
    sweep.plane({space(0, 0, 0), space(10, 0, 0), space(0, 10, 0), space(3, 4, 5)});
    sweep.plane({space(0, 0, 0), space(10, 0, 0), space(0, 0, 10), space(2, 7, 1)});
    sweep.plane({space(0, 0, 0), space(10, 0, 0), space(20, 0, 0), space(3, 4, 5)});
    sweep.plane({space(0, 0, 0), space(0.1, 0, 0), space(0, 0.1, 0), space(3, 4, 5)});

    // Bearings on and within 1e-9 of the axes.
    for (int axis = 0; axis < 4; ++axis)
        for (const double tilt : {0.0, 1e-9, -1e-9})
        {
            // axis * 2 * q steps through north, east, south and west. Adding a full turn before
            // fmod keeps the bearing in [0, 2 pi): north with tilt -1e-9 becomes just under 2 pi,
            // where fmod alone would return a negative angle.
            const double b = std::fmod(axis * 2 * q + tilt + COGO_TWO_PI, COGO_TWO_PI);
            sweep.traverse(plan(100, 200), b, 37.5, 2.5);
            sweep.bb(plan(100, 200), b, plan(160, 230), std::fmod(b + 2.0, COGO_TWO_PI));
            // The centre is 40 m along the ray and shifted by (3, -2), at most 3.6 m away from it.
            // A radius of 12 thus gives two solutions, both ahead of the start, for all these
            // bearings.
            sweep.bd(plan(100, 200), b, plan(100 + 40 * std::sin(b) + 3, 200 + 40 * std::cos(b) - 2), 12.0);
            // The end point lies 50 m out on the same bearing, so the tasks that take a line from
            // two points get the near-axis direction as well.
            const PlanCoordPointC end = plan(100 + 50 * std::sin(b), 200 + 50 * std::cos(b));
            sweep.distanceOffset(plan(100, 200), end, plan(131, 187));
            sweep.spdo(plan(100, 200), end, 21.0, -4.0);
            sweep.extension(plan(100, 200), end, end, 7.0);
        }

    // Seeded random cases over a site of a few hundred metres.
    std::mt19937 random(20261216);
    // The seed is fixed, but the numbers drawn by these distributions may differ between standard
    // libraries, and so may the order in which function arguments are evaluated. This does no
    // harm, as each line carries its own inputs and nobody has to repeat the draws.
    std::uniform_real_distribution<double> coordinate(-500.0, 500.0);
    std::uniform_real_distribution<double> height(0.0, 50.0);
    std::uniform_real_distribution<double> angle(0.0, COGO_TWO_PI);
    std::uniform_real_distribution<double> length(0.5, 300.0);
    std::uniform_real_distribution<double> signedLength(-300.0, 300.0);
    // Both helpers capture the generator by reference, so each call moves the one shared sequence
    // on. Adding or removing a draw changes the cases that follow.
    auto p2 = [&] { return plan(coordinate(random), coordinate(random)); };
    auto p3 = [&] { return space(coordinate(random), coordinate(random), height(random)); };
    for (int i = 0; i < 200; ++i)
    {
        sweep.inverse(p3(), p3());
        // Dividing by ten keeps the offset within 30 m to either side.
        sweep.traverse(p2(), angle(random), length(random), signedLength(random) / 10.0);
        sweep.bb(p2(), angle(random), p2(), angle(random));
        // Doubled lengths give radii from 1 to 600 m, comparable with the distances between points
        // on a site 1000 m wide, so that hits and misses can both occur.
        sweep.bd(p2(), angle(random), p2(), length(random) * 2.0);
        sweep.dd(p2(), length(random) * 2.0, p2(), length(random) * 2.0);
        sweep.fp({p2(), p2(), p2(), p2()});
        sweep.distanceOffset(p2(), p2(), p2());
        sweep.spdo(p2(), p2(), signedLength(random), signedLength(random));
        // The points are kept in variables because the extension has to start at one of the line's
        // own ends. Even rounds start at the first point and odd ones at the second.
        const PlanCoordPointC a = p2();
        const PlanCoordPointC b = p2();
        sweep.extension(a, b, i % 2 == 0 ? a : b, signedLength(random));
        sweep.plane({p3(), p3(), p3(), p3()});
    }
    // Closing writes out what is still buffered, so it has to follow the last sweep call. The
    // sweep object keeps its pointer but doesn't use it afterwards.
    std::fclose(file);
}
} // namespace
