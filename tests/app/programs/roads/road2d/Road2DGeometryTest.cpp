// The road 2D element model and the location of a point against it: the
// element length and its tolerance band, the arc and chord centres, the
// straight's and the curve's chainage and offset with their sign rules, the
// range test and the spiral through the kernel; and the table that the
// independent script (reference_alignment.py road2d) checks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "Road2DReferenceDefine.h"
#include "app/programs/roads/road2d/Road2DDataT.h"

namespace
{
constexpr double PI = 3.14159265358979323846;

Road2DDataT element(ROAD2D_ELEMENT kind, double e1, double n1, double e2, double n2)
{
    Road2DDataT d;
    d.setElementKind(kind);
    d.startPoint.set(e1, n1, INVALID_DOUBLE);
    d.endPoint.set(e2, n2, INVALID_DOUBLE);
    return d;
}

Road2DDataT curve(double radius, std::int32_t direction, std::int32_t choice = 0)
{
    Road2DDataT d = element(ROAD2D_CURVE, 0, 0, 100, 0);
    d.radius = radius;
    d.curveDirection = direction;
    d.arcChoice = choice;
    return d;
}

void locate(Road2DDataT& d, double e, double n, double h = INVALID_DOUBLE)
{
    d.locatedPoint.set(e, n, h);
    computeRoad2DPoint(d);
}

TEST(Road2DElement, ACurveJoinsItsPointsWithinTheBandAroundTheDiameter)
{
    struct CaseT
    {
        double halfChordOverRadius;
        bool valid;
    };
    // c / 2R just inside the band, just above 1 inside it, beyond it.
    for (const CaseT c : {CaseT{0.999995, true}, CaseT{1.000005, true}, CaseT{1.00002, false}})
    {
        Road2DDataT d = curve(50.0 / c.halfChordOverRadius, 1);
        const double length = d.computeElementLength();
        if (c.valid)
            EXPECT_DOUBLE_EQ(length, PI * d.radius) << c.halfChordOverRadius;
        else
            EXPECT_EQ(length, INVALID_DOUBLE) << c.halfChordOverRadius;
        EXPECT_EQ(d.elementLength, length);
    }
    // A radius of 0 joins nothing.
    Road2DDataT zero = curve(0.0, 1);
    EXPECT_EQ(zero.computeElementLength(), INVALID_DOUBLE);
}

TEST(Road2DElement, AStraightMustBeLongerThanOneCentimetre)
{
    Road2DDataT shortOne = element(ROAD2D_STRAIGHT, 0, 0, 0, 0.01);
    EXPECT_FALSE(shortOne.isElementValid());
    Road2DDataT longer = element(ROAD2D_STRAIGHT, 0, 0, 0, 0.0101);
    EXPECT_TRUE(longer.isElementValid());
    // A missing point is never a valid element, whatever its kind.
    for (ROAD2D_ELEMENT kind : {ROAD2D_STRAIGHT, ROAD2D_CURVE, ROAD2D_SPIRAL})
    {
        Road2DDataT missing = element(kind, 0, 0, INVALID_DOUBLE, 100);
        EXPECT_FALSE(missing.isElementValid()) << kind;
    }
}

TEST(Road2DElement, BothCentresOfAShortRightHandArc)
{
    Road2DDataT d = curve(100.0, 1);
    EXPECT_NEAR(d.computeArcCentre(), 100.0 * PI / 3.0, 1e-9);
    EXPECT_NEAR(d.arcCentreEast, 50.0, 1e-9);
    EXPECT_NEAR(d.arcCentreNorth, -86.60254037844386, 1e-9);
    d.computeChordCentre();
    EXPECT_NEAR(d.chordCentre.east, 50.0, 1e-6);
    EXPECT_NEAR(d.chordCentre.north, -86.6025403784, 1e-6);
    // The long arc runs round the other centre.
    Road2DDataT other = curve(100.0, 1, Road2DDataT::ARC_LONG);
    EXPECT_NEAR(other.computeArcCentre(), 100.0 * 5.0 * PI / 3.0, 1e-9);
    EXPECT_NEAR(other.arcCentreNorth, 86.60254037844386, 1e-9);
}

TEST(Road2DLocation, AStraightDueNorth)
{
    struct CaseT
    {
        double e, n, distance, offset;
    };
    for (const CaseT c : {CaseT{5, 50, 50, 5}, CaseT{-5, 50, 50, -5}, CaseT{0, -10, -10, 0}})
    {
        Road2DDataT d = element(ROAD2D_STRAIGHT, 0, 0, 0, 100);
        d.startChainage = 200.0;
        locate(d, c.e, c.n, 12.5);
        EXPECT_NEAR(d.locatedDistance, c.distance, 1e-12) << c.e << " " << c.n;
        EXPECT_NEAR(d.locatedOffset, c.offset, 1e-12) << c.e << " " << c.n;
        EXPECT_NEAR(d.locatedChainage, 200.0 + c.distance, 1e-12);
        EXPECT_EQ(d.locatedHeight, 12.5);
    }
}

TEST(Road2DLocation, APointOnTheStartIsExactlyZero)
{
    for (ROAD2D_ELEMENT kind : {ROAD2D_STRAIGHT, ROAD2D_CURVE})
    {
        Road2DDataT d = kind == ROAD2D_CURVE ? curve(100.0, 1) : element(kind, 0, 0, 100, 0);
        locate(d, 0.00001, -0.00002);
        EXPECT_EQ(d.locatedDistance, 0.0) << kind;
        EXPECT_EQ(d.locatedOffset, 0.0) << kind;
        EXPECT_EQ(d.locatedChainage, 0.0) << kind;
    }
}

TEST(Road2DLocation, ACurveCountsPointsBehindItsStartAroundTheCircle)
{
    // Radius 100 from (0,0) to (100,0): the right-hand centre (50, -86.6),
    // the left-hand one (50, 86.6). A point on the arc at a turn of a from
    // the start's radial, ahead or behind.
    for (std::int32_t direction : {1, 0})
    {
        // Within 0.0001 rad of the start's radial a point counts as ahead.
        for (double turn : {0.001, -0.001, 0.00005, -0.00005})
        {
            Road2DDataT d = curve(100.0, direction);
            d.computeArcCentre();
            const double start = std::atan2(-d.arcCentreEast, -d.arcCentreNorth);
            // Ahead runs clockwise on a right-hand curve.
            const double az = start + (direction == 1 ? turn : -turn);
            locate(d, d.arcCentreEast + 100.0 * std::sin(az), d.arcCentreNorth + 100.0 * std::cos(az));
            const double arc = 100.0 * std::fabs(turn);
            const double expected = turn > -0.0001 ? arc : 100.0 * 2.0 * PI - arc;
            EXPECT_NEAR(d.locatedDistance, expected, 1e-6) << direction << " " << turn;
            EXPECT_EQ(d.locatedOffset, 0.0);
        }
    }
}

TEST(Road2DLocation, ThePointsOnTheCentresSideLieRightOfARightHandCurve)
{
    for (std::int32_t direction : {1, 0})
    {
        Road2DDataT d = curve(100.0, direction);
        d.computeArcCentre();
        // Halfway along, 2 m towards the centre.
        const double toMid = std::atan2(50.0 - d.arcCentreEast, 0.0 - d.arcCentreNorth);
        locate(d, d.arcCentreEast + 98.0 * std::sin(toMid), d.arcCentreNorth + 98.0 * std::cos(toMid));
        EXPECT_NEAR(d.locatedOffset, direction == 1 ? 2.0 : -2.0, 1e-9);
        EXPECT_NEAR(d.locatedDistance, 100.0 * PI / 6.0, 1e-6);
    }
}

TEST(Road2DLocation, TheRangeEndsAtTheElementAndAnOutsidePointFollowsTheChoices)
{
    Road2DDataT d = element(ROAD2D_STRAIGHT, 0, 0, 0, 100);
    d.startChainage = 10.0;
    d.computeElementLength();
    d.locatedChainage = 10.0;
    EXPECT_FALSE(d.isLocatedOutOfRange());
    d.locatedChainage = 110.0;
    EXPECT_FALSE(d.isLocatedOutOfRange());
    d.locatedChainage = 10.0 - 1e-9;
    EXPECT_TRUE(d.isLocatedOutOfRange());
    // Question off, keep off: the chainage goes; keep on: it stays.
    d.askOutOfRange = 0;
    d.keepOutOfRange = 0;
    EXPECT_FALSE(d.applyOutOfRange());
    EXPECT_EQ(d.locatedChainage, INVALID_DOUBLE);
    d.locatedChainage = 10.0 - 1e-9;
    d.keepOutOfRange = 1;
    EXPECT_FALSE(d.applyOutOfRange());
    EXPECT_EQ(d.locatedChainage, 10.0 - 1e-9);
    // With the question on it is due and nothing changes yet.
    d.askOutOfRange = 1;
    d.keepOutOfRange = 0;
    EXPECT_TRUE(d.applyOutOfRange());
    EXPECT_EQ(d.locatedChainage, 10.0 - 1e-9);
}

TEST(Road2DLocation, NothingIsLocatedWithoutAPosition)
{
    Road2DDataT d = element(ROAD2D_STRAIGHT, 0, 0, 0, 100);
    locate(d, INVALID_DOUBLE, 50.0, 3.0);
    EXPECT_EQ(d.locatedDistance, INVALID_DOUBLE);
    EXPECT_EQ(d.locatedOffset, INVALID_DOUBLE);
    EXPECT_EQ(d.locatedChainage, INVALID_DOUBLE);
    // A point on the centre of a curve has no direction from it.
    Road2DDataT c = curve(100.0, 1);
    c.computeArcCentre();
    locate(c, c.arcCentreEast, c.arcCentreNorth);
    EXPECT_EQ(c.locatedDistance, INVALID_DOUBLE);
    EXPECT_NEAR(c.locatedOffset, 100.0, 1e-9);
}

TEST(Road2DLocation, AzimuthAndAngleAtTheCentre)
{
    double az = -1.0;
    double dist = -1.0;
    EXPECT_TRUE(Road2DDataT::azimuthDistance({0, 0, 0}, {1, 1, 0}, az, dist));
    EXPECT_NEAR(az, PI / 4.0, 1e-15);
    EXPECT_NEAR(dist, std::sqrt(2.0), 1e-15);
    EXPECT_FALSE(Road2DDataT::azimuthDistance({0, 0, 0}, {0.00005, -0.00005, 0}, az, dist));
    EXPECT_EQ(az, 0.0);
    EXPECT_EQ(dist, 0.0);
    double angle = 7.0;
    Road2DDataT::angleAtCentre({0, 10, 0}, {0, 0, 0}, {-10, 0, 0}, angle);
    EXPECT_NEAR(angle, -PI / 2.0, 1e-15);
    angle = 7.0;
    Road2DDataT::angleAtCentre({0, 10, 0}, {0, 0, 0}, {0, 0, 0}, angle);
    EXPECT_EQ(angle, 7.0);
}

std::string shown(double v)
{
    if (!(v < INVALID_DOUBLE))
        return "inv";
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.17g", v);
    return buffer;
}

// Every element and point the script defined, located by the program's
// computation; the script checks the distances, offsets and chainages.
TEST(Road2DReferenceTable, EveryDefinedPointForTheIndependentCheck)
{
    const char* definePath = std::getenv("ORLA_ROAD2D_DEFINE");
    const char* resultsPath = std::getenv("ORLA_ROAD2D_RESULTS");
    if (definePath == nullptr || resultsPath == nullptr)
        GTEST_SKIP() << "run by CTest between the script's road2d and road2d-check steps";
    std::ifstream define(definePath);
    ASSERT_TRUE(define.good()) << definePath;
    std::ofstream out(resultsPath);
    ASSERT_TRUE(out.good()) << resultsPath;
    Road2DDataT d;
    std::string name;
    std::string line;
    int points = 0;
    while (std::getline(define, line))
    {
        std::istringstream in(line);
        std::string tag;
        in >> tag;
        if (tag == "el")
            road2dtest::readDefinedElement(in, name, d);
        else if (tag == "pt")
        {
            std::string element, index, e, n, h;
            in >> element >> index >> e >> n >> h;
            ASSERT_EQ(element, name);
            locate(d, road2dtest::defineValue(e), road2dtest::defineValue(n), road2dtest::defineValue(h));
            out << "loc " << name << " " << index << " " << shown(d.locatedDistance) << " " << shown(d.locatedOffset)
                << " " << shown(d.locatedChainage) << "\n";
            ++points;
        }
    }
    EXPECT_GE(points, 200);
}
} // namespace
