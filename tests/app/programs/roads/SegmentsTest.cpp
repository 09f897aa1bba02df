// The alignment elements: straights, circular and vertical curves,
// parabolas, against closed forms.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "AlignmentTestSupport.h"

using namespace roadtest;

// Results are 0 beside the line, 2 before it and 3 after it. The distance along and the offset are
// filled in for all three and not clamped, so a point 1 m early gives -1.
TEST(AlignmentLine, ProjectsBesideBeforeAndAfter)
{
    LineC l;
    ASSERT_EQ(l.setFromPoints(RoadPointC(0, 0), RoadPointC(100, 0)), 1);
    struct CaseT
    {
        double x, y;
        int result;
        double along, offset;
    };
    const CaseT cases[] = {
        {50, -3, 0, 50, 3},
        {100, 5, 3, 100, -5},           // the foot on the end point is after the end
        {-0.00005, 2, 0, -0.00005, -2}, // within 0.0001 before the start
        {-1, 1, 2, -1, -1},
    };
    for (const CaseT& c : cases)
    {
        double along = 0, offset = 0, dir = 0;
        EXPECT_EQ(l.projectPoint(RoadPointC(c.x, c.y), PATH_HORIZONTAL, nullptr, &along, &offset, &dir), c.result)
            << c.x << " " << c.y;
        EXPECT_NEAR(along, c.along, 1e-12);
        EXPECT_NEAR(offset, c.offset, 1e-12);
        EXPECT_NEAR(dir, 0.0, 1e-15);
    }
    // A point along a diagonal straight, given by its chainage and offset.
    LineC d;
    // The line is 50 m long with direction (0.6, 0.8), so its right-hand normal is (0.8, -0.6). 25
    // m along and 5 m to the right is (10 + 15 + 4, 20 + 20 - 3) = (29, 37).
    ASSERT_EQ(d.setFromPoints(RoadPointC(10, 20), RoadPointC(40, 60)), 1);
    GmpPointC p;
    ASSERT_EQ(d.pointAt(25, 5, &p, PATH_HORIZONTAL), 0);
    EXPECT_NEAR(p.getX(), 10 + 25 * 0.6 + 5 * 0.8, 1e-12);
    EXPECT_NEAR(p.getY(), 20 + 25 * 0.8 - 5 * 0.6, 1e-12);
    double along = 0, offset = 0;
    // The way back from the point must give the same two numbers. Outputs that are not wanted may
    // be null.
    EXPECT_EQ(d.projectPoint(p, PATH_HORIZONTAL, nullptr, &along, &offset, nullptr), 0);
    EXPECT_NEAR(along, 25, 1e-12);
    EXPECT_NEAR(offset, 5, 1e-12);
}

// The first pair is about 0.00007 apart, too close to give a direction. The pair at 1e300 differs
// by 2e300 on each axis, and the square of that no longer fits a double. After these refusals the
// line still has no length.
TEST(AlignmentLine, RefusesCoincidentOrMissingPointsAndAVerticalProfileLineHasNoHeight)
{
    LineC l;
    EXPECT_EQ(l.setFromPoints(RoadPointC(5, 5), RoadPointC(5.00005, 5.00005)), 0);
    EXPECT_EQ(l.setFromPoints(RoadPointC(INVALID_DOUBLE, 0), RoadPointC(5, 5)), 0);
    EXPECT_EQ(l.setFromPoints(RoadPointC(NaN, 0), RoadPointC(5, 5)), 0);
    EXPECT_EQ(l.setFromPoints(RoadPointC(-1e300, -1e300), RoadPointC(1e300, 1e300)), 0);
    EXPECT_EQ(l.length(PATH_HORIZONTAL), INVALID_DOUBLE);
    LineC v;
    ASSERT_EQ(v.setFromPoints(RoadPointC(100, 10), RoadPointC(100, 20)), 1);
    GmpPointC p;
    // Both ends share chainage 100, so no single height belongs to it and the call returns 1.
    EXPECT_EQ(v.pointAt(0, 0, &p, PATH_VERTICAL), 1);
    LineC g;
    ASSERT_EQ(g.setFromPoints(RoadPointC(100, 10), RoadPointC(200, 12)), 1);
    // In a profile the second argument shifts the height, not the side: 2% over 50 m gives 10 + 1
    // + 0.5 = 11.5. The length is likewise the 100 m of chainage, not the slightly longer slope.
    ASSERT_EQ(g.pointAt(50, 0.5, &p, PATH_VERTICAL), 0);
    EXPECT_NEAR(p.getX(), 150, 1e-12);
    EXPECT_NEAR(p.getY(), 11.5, 1e-12);
    EXPECT_NEAR(g.length(PATH_VERTICAL), 100, 1e-12);
}

// A chord equal to the radius makes an equilateral triangle with the centre: the arc turns by 60
// degrees, is 100 * pi / 3 long, and its headings at the ends lie 30 degrees to either side of the
// chord. A positive radius turns right, with the centre to the right of the chord.
TEST(AlignmentCurve, RightAndLeftTurnsFromTheirChord)
{
    for (double r : {100.0, -100.0})
    {
        CurveC c;
        ASSERT_EQ(c.setFromPoints(RoadPointC(0, 0), RoadPointC(100, 0), r), 1);
        EXPECT_NEAR(c.length(PATH_HORIZONTAL), 100 * GMP_PI / 3, 1e-9);
        GmpPointC centre;
        ASSERT_EQ(c.centerPoint(centre), 1);
        EXPECT_NEAR(centre.getX(), 50, 1e-6);
        EXPECT_NEAR(centre.getY(), r > 0 ? -86.6025403784 : 86.6025403784, 1e-6);
        const double start = r > 0 ? GMP_PI / 6 : GMP_TWO_PI - GMP_PI / 6;
        const double end = r > 0 ? GMP_TWO_PI - GMP_PI / 6 : GMP_PI / 6;
        EXPECT_NEAR(c.startAzimuth(), start, 1e-12);
        EXPECT_NEAR(c.endAzimuth(), end, 1e-12);
        // The point a quarter of the arc along, 2 m to the right, and back.
        const double s = c.length(PATH_HORIZONTAL) / 4;
        GmpPointC p;
        ASSERT_EQ(c.pointAt(s, 2, &p, PATH_HORIZONTAL), 0);
        const double cy = r > 0 ? -50 * std::sqrt(3.0) : 50 * std::sqrt(3.0);
        const double theta0 = std::atan2(0 - cy, 0 - 50);
        // The signed radius gives the sense of rotation: clockwise for a right turn, anticlockwise
        // for a left one.
        const double theta = theta0 - s / r;
        // Two metres to the right is towards the centre of a right turn, 100 - 2, and away from
        // that of a left turn, 100 + 2.
        const double d = r > 0 ? 98 : 102;
        EXPECT_NEAR(p.getX(), 50 + d * std::cos(theta), 1e-9);
        EXPECT_NEAR(p.getY(), cy + d * std::sin(theta), 1e-9);
        double along = 0, offset = 0, dir = 0;
        EXPECT_EQ(c.projectPoint(p, PATH_HORIZONTAL, nullptr, &along, &offset, &dir), 0);
        EXPECT_NEAR(along, s, 1e-9);
        EXPECT_NEAR(offset, 2, 1e-9);
        EXPECT_NEAR(dir, start + (r > 0 ? -1 : 1) * s / 100, 1e-12);
    }
}

// A chord of 100 needs a radius of at least 50, so 40 is refused for either hand. 49.9996 is short
// by less than a millimetre and is taken as a half circle. Missing, zero, infinite and vanishing
// radii are refused.
TEST(AlignmentCurve, RefusesAChordBeyondTheDiameterAndAMissingRadiusTakesTheHalfCircle)
{
    struct CaseT
    {
        double radius;
        int accepted;
    };
    const CaseT cases[] = {{40, 0}, {-40, 0}, {50, 1}, {-50, 1}, {49.9996, 1}, {INVALID_DOUBLE, 0},
                           {NaN, 0}, {0, 0},   {INF, 0}, {-INF, 0}, {1e-300, 0}};
    for (const CaseT& k : cases)
    {
        CurveC c;
        EXPECT_EQ(c.setFromPoints(RoadPointC(0, 0), RoadPointC(100, 0), k.radius), k.accepted) << k.radius;
        if (k.accepted == 0)
        {
            EXPECT_EQ(c.length(PATH_HORIZONTAL), INVALID_DOUBLE);
            continue;
        }
        // The half circle: its centre is the chord's midpoint and its
        // operations agree with its length.
        const double r = std::fabs(k.radius);
        // The length follows the radius given, not half the chord. With 49.9996 the arc therefore
        // ends at x = 50 + 49.9996 = 99.9996, and the end point is checked against that.
        EXPECT_NEAR(c.length(PATH_HORIZONTAL), GMP_PI * r, 1e-9) << k.radius;
        GmpPointC centre;
        ASSERT_EQ(c.centerPoint(centre), 1);
        EXPECT_NEAR(centre.getX(), 50, 1e-9);
        EXPECT_NEAR(centre.getY(), 0, 1e-9);
        const double side = k.radius > 0 ? 1 : -1; // heading north first for a right turn
        GmpPointC mid;
        // Half the length is a quarter turn, which is the point of the arc farthest from the
        // chord.
        ASSERT_EQ(c.pointAt(GMP_PI * r / 2, 0, &mid, PATH_HORIZONTAL), 0);
        EXPECT_NEAR(mid.getX(), 50, 1e-9);
        EXPECT_NEAR(mid.getY(), side * r, 1e-9);
        GmpPointC end;
        ASSERT_EQ(c.pointAt(GMP_PI * r, 0, &end, PATH_HORIZONTAL), 0);
        EXPECT_NEAR(end.getX(), 50 + r, 1e-9);
        EXPECT_NEAR(end.getY(), 0, 1e-9);
        EXPECT_NEAR(c.startAzimuth(), k.radius > 0 ? GMP_PI / 2 : 3 * GMP_PI / 2, 1e-9);
        double along = 0, offset = 0;
        // The point lies 10 m inside the arc. Inside is to the right of a right turn and to the
        // left of a left turn, hence 10 and -10.
        EXPECT_EQ(c.projectPoint(RoadPointC(50, side * (r - 10)), PATH_HORIZONTAL, nullptr, &along, &offset, nullptr),
                  0);
        EXPECT_NEAR(along, GMP_PI * r / 2, 1e-9);
        EXPECT_NEAR(offset, k.radius > 0 ? 10 : -10, 1e-9);
    }
}

// From the centre every point of the arc is equally near, so no foot is preferred, and rounding in
// the square root may decide the side. The test therefore fixes the offset, which is the radius,
// and lets the result be any from 0 to 4.
TEST(AlignmentCurve, APointOnTheCentreGetsAnAnswerWithoutNumbersThatAreNone)
{
    CurveC c;
    ASSERT_EQ(c.setFromPoints(RoadPointC(0, 0), RoadPointC(100, 0), 100), 1);
    double along = 0, offset = 0, dir = 0;
    const int result =
        c.projectPoint(RoadPointC(50, -50 * std::sqrt(3.0)), PATH_HORIZONTAL, nullptr, &along, &offset, &dir);
    EXPECT_TRUE(result >= 0 && result <= 4);
    EXPECT_NEAR(offset, 100, 1e-9);
    EXPECT_TRUE(finiteOrInvalid(along) && finiteOrInvalid(dir));
}

// In a profile a positive radius is a sag and a negative one a crest. The length is the chainage
// covered, 100, not that of the arc.
TEST(AlignmentVerticalCurve, ASagRunsBelowItsChord)
{
    CurveC c;
    ASSERT_EQ(c.setFromPoints(RoadPointC(0, 100), RoadPointC(100, 101), 1000), 1);
    EXPECT_NEAR(c.length(PATH_VERTICAL), 100, 1e-12);
    // The circle of radius 1000 through both ends, centre above the chord.
    const double chord = std::sqrt(100.0 * 100.0 + 1.0);
    const double toCentre = std::sqrt(1000.0 * 1000.0 - chord * chord / 4);
    // The centre lies on the perpendicular through the chord's midpoint (50, 100.5). The chord's
    // direction is (100, 1) / chord, so the step towards the centre is (-1, 100) / chord times
    // toCentre.
    const double cx = 50 - toCentre * 1.0 / chord;
    const double cy = 100.5 + toCentre * 100.0 / chord;
    for (double s : {0.0, 25.0, 50.0, 99.0})
    {
        GmpPointC p;
        ASSERT_EQ(c.pointAt(s, 0.25, &p, PATH_VERTICAL), 0);
        EXPECT_NEAR(p.getX(), s, 1e-12);
        // A sag uses the lower of the two heights that the circle has at a chainage, hence the
        // minus before the root.
        EXPECT_NEAR(p.getY(), cy - std::sqrt(1e6 - (s - cx) * (s - cx)) + 0.25, 1e-9) << s;
    }
    GmpPointC mid;
    ASSERT_EQ(c.pointAt(50, 0, &mid, PATH_VERTICAL), 0);
    // The arc is 1000 - 998.75 = 1.25 deep in the middle, so 1.2 tells a curve from a straight
    // grade and shows its side as well.
    EXPECT_LT(mid.getY(), 100.5 - 1.2);
    // A crest runs above it, and a chainage off the circle has no height.
    CurveC crest;
    ASSERT_EQ(crest.setFromPoints(RoadPointC(0, 100), RoadPointC(100, 101), -1000), 1);
    ASSERT_EQ(crest.pointAt(50, 0, &mid, PATH_VERTICAL), 0);
    EXPECT_GT(mid.getY(), 100.5 + 1.2);
    // The circle reaches about 1000 m to either side of its centre, which lies near chainage 60,
    // so 2500 is well outside it.
    EXPECT_EQ(crest.pointAt(2500, 0, &mid, PATH_VERTICAL), 1);
}

// The parameter is length over change of grade: 200 / (-0.03 - 0.02) = -4000, negative for a
// crest. From the end points the mean grade is -1 / 200 = -0.005, and half the change, 0.025, on
// either side gives back 0.02 and -0.03.
TEST(AlignmentParabola, HeightsFromGradesAndFromEndPoints)
{
    ParabolaC byGrades;
    ASSERT_EQ(byGrades.setFromGrades(RoadPointC(200, 50), 0.02, -0.03, 200), 1);
    EXPECT_NEAR(byGrades.getParameter(), -4000, 1e-9);
    EXPECT_NEAR(byGrades.getEndPoint().getX(), 400, 1e-12);
    EXPECT_NEAR(byGrades.getEndPoint().getY(), 50 + 4 - 5, 1e-12);
    ParabolaC byPoints;
    ASSERT_EQ(byPoints.setFromPoints(RoadPointC(200, 50), RoadPointC(400, 49), -4000), 1);
    EXPECT_NEAR(byPoints.getStartGrade(), 0.02, 1e-12);
    EXPECT_NEAR(byPoints.getEndGrade(), -0.03, 1e-12);
    for (double s : {0.0, 50.0, 100.0, 199.5})
    {
        const double expected = 50 + 0.02 * s - 0.05 * s * s / 400 + 0.1;
        GmpPointC p;
        ASSERT_EQ(byGrades.pointAt(s, 0.1, &p, PATH_VERTICAL), 0);
        EXPECT_NEAR(p.getY(), expected, 1e-10) << s;
        ASSERT_EQ(byPoints.pointAt(s, 0.1, &p, PATH_VERTICAL), 0);
        EXPECT_NEAR(p.getY(), expected, 1e-10) << s;
    }
    GmpPointC p;
    // A parabola exists in the profile alone: a horizontal point is refused, and so is a
    // projection, even with all outputs null.
    EXPECT_EQ(byGrades.pointAt(10, 0, &p, PATH_HORIZONTAL), 1);
    EXPECT_EQ(byGrades.projectPoint(p, PATH_VERTICAL, nullptr, nullptr, nullptr, nullptr), 1);
}

// Without a change of grade there is no finite parameter, so INVALID_DOUBLE is stored and the
// heights follow the straight grade. Given to setFromPoints, the same value asks for a straight
// grade, while zero, NaN and infinity are refused.
TEST(AlignmentParabola, EqualGradesAreAStraightGradeAndDegenerateOnesAreRefused)
{
    ParabolaC flat;
    ASSERT_EQ(flat.setFromGrades(RoadPointC(0, 10), 0.02, 0.02, 100), 1);
    EXPECT_EQ(flat.getParameter(), INVALID_DOUBLE);
    ParabolaC same;
    ASSERT_EQ(same.setFromPoints(RoadPointC(0, 10), RoadPointC(100, 12), INVALID_DOUBLE), 1);
    EXPECT_EQ(same.getParameter(), INVALID_DOUBLE);
    for (double s : {0.0, 30.0, 100.0})
    {
        GmpPointC a, b;
        ASSERT_EQ(flat.pointAt(s, 0, &a, PATH_VERTICAL), 0);
        ASSERT_EQ(same.pointAt(s, 0, &b, PATH_VERTICAL), 0);
        EXPECT_NEAR(a.getY(), 10 + 0.02 * s, 1e-12);
        EXPECT_NEAR(b.getY(), 10 + 0.02 * s, 1e-12);
    }
    ParabolaC p;
    EXPECT_EQ(p.setFromPoints(RoadPointC(0, 10), RoadPointC(0.000005, 10.01), 500), 0);
    EXPECT_EQ(p.setFromGrades(RoadPointC(0, 10), 0.01, 0.02, 0.000005), 0);
    // A zero parameter divided into grades of about 1e16.
    EXPECT_EQ(p.setFromPoints(RoadPointC(0, 10), RoadPointC(100, 12), 0), 0);
    EXPECT_EQ(p.setFromPoints(RoadPointC(0, 10), RoadPointC(100, 12), NaN), 0);
    EXPECT_EQ(p.setFromPoints(RoadPointC(0, 10), RoadPointC(100, 12), INF), 0);
    EXPECT_EQ(p.setFromGrades(RoadPointC(0, 10), NaN, 0.02, 100), 0);
    // The same object went through every refusal above, so this shows that none of them left a
    // partial value behind.
    EXPECT_EQ(p.getParameter(), INVALID_DOUBLE);
    EXPECT_EQ(p.getStartGrade(), INVALID_DOUBLE);
}

// The code is 2 for a point behind the start, seen along the start direction, 3 for one ahead of
// the end, seen along the end direction, 4 for both and 1 for neither. The end direction points
// almost back along the line, so (-5, 1) is ahead of the end as well as behind the start.
TEST(AlignmentSegment, APointOutsideASharpBendIsBehindTheStartAndAheadOfTheEnd)
{
    LineC l;
    ASSERT_EQ(l.setFromPoints(RoadPointC(0, 0), RoadPointC(10, 0)), 1);
    double start = 0.0;
    double end = GMP_PI - 0.1;
    EXPECT_EQ(l.locatePoint(RoadPointC(-5, 1), start, end), 4);
    EXPECT_EQ(l.locatePoint(RoadPointC(-5, -300), start, end), 2);
    EXPECT_EQ(l.locatePoint(RoadPointC(5, 30), start, end), 3);
    EXPECT_EQ(l.locatePoint(RoadPointC(15, -30), start, end), 1);
    // Without directions there is nothing to be behind or ahead of, so the point that gave 4 now
    // gives 1.
    double missing = INVALID_DOUBLE;
    EXPECT_EQ(l.locatePoint(RoadPointC(-5, 1), missing, missing), 1);
}
