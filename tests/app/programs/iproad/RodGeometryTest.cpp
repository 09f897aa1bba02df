// The intersection-point road geometry on principal points stored in real
// job files: the basic operations, the point at a chainage and its element,
// the spiral series and the placement of spirals, the boxes of unusable
// elements, the chainage and offset of a point, the station values and the
// road check. The roads of the independent check are in RodReferenceTest.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "IpRoadFixture.h"
#include "app/programs/iproad/RodDataC.h"
#include "platform/CoreTypes.h"

namespace
{
using namespace iproadtest;

constexpr double PI = RodDataC::ROD_PI;

class RodGeometryTest : public IpRoadFixture
{
protected:
    // North 100 m, east 100 m, north 100 m: chainages 0, 100, 200, 300.
    void storeStraights()
    {
        storeRoad({{0, 0, 0, 0, STRAIGHT}, {100, 0, 100, 0, STRAIGHT}, {200, 0, 100, 100, STRAIGHT},
                   {300, 3, 200, 100, STRAIGHT}});
    }
    RodDataC m_data;
};

TEST_F(RodGeometryTest, AzimuthsTakeTheirQuadrantsAndExactValuesOnTheAxes)
{
    struct CaseT
    {
        double x1, y1, x2, y2, want;
    };
    const CaseT cases[] = {
        {5, 5, 5, 5, 0.0},                              // equal points
        {5, 5, 5, 9, RodDataC::ROD_HALF_PI},            // equal first coordinates
        {5, 5, 5, 1, RodDataC::ROD_THREE_HALF_PI},
        {0, 0, 1, 1, PI / 4},
        {0, 0, -1, 1, PI - PI / 4},
        {0, 0, -1, -1, PI + PI / 4},
        {0, 0, 1, -1, RodDataC::ROD_TWO_PI - PI / 4},
        {0, 0, -3, 0, PI},
    };
    for (const CaseT& c : cases)
    {
        const double got = RodDataC::rodAzimuth(c.x1, c.y1, c.x2, c.y2);
        if (c.x1 == c.x2)
            EXPECT_EQ(got, c.want) << c.y2; // not computed by atan
        else
            EXPECT_NEAR(got, c.want, 1e-12) << c.x2 << " " << c.y2;
    }
    EXPECT_DOUBLE_EQ(RodDataC::rodAngleDifference(0.1, 6.2), 0.1 + RodDataC::ROD_TWO_PI - 6.2);
    EXPECT_EQ(RodDataC::rodFactorial(0), 1.0);
    EXPECT_EQ(RodDataC::rodFactorial(5), 120.0);
    EXPECT_EQ(RodDataC::rodPower(2.0, 0), 1.0);
    EXPECT_EQ(RodDataC::rodPower(2.0, 10), 1024.0);
}

TEST_F(RodGeometryTest, TheSpiralSeriesEndsAtItsFirstSmallTerm)
{
    double u = 0.0;
    double v = 0.0;
    RodDataC::rodSpiralCoordinates(50, 200, 50, u, v);
    EXPECT_NEAR(u, 49.921875, 1e-12);
    EXPECT_NEAR(v, 2.0810082, 5e-8);
    // A first term of 0.0001 or less gives 0.
    RodDataC::rodSpiralCoordinates(0.05, 200, 50, u, v);
    EXPECT_NEAR(u, 0.05, 1e-15);
    EXPECT_EQ(v, 0.0);
}

TEST_F(RodGeometryTest, AChainageLiesOnTheElementThatBeginsThereAndTheEndOnTheLast)
{
    storeStraights();
    struct CaseT
    {
        double chainage, offset, x, y, azimuth;
    };
    const CaseT cases[] = {
        {0, 0, 0, 0, 0},
        {100, 0, 100, 0, RodDataC::ROD_HALF_PI}, // the element beginning at 100
        {300, 0, 200, 100, 0},                   // the road end: the last element
        {50, 3, 50, 3, 0},                       // 3 m right of a road going north
        {150, 3, 97, 50, RodDataC::ROD_HALF_PI}, // and of one going east
        {250, -2, 150, 98, 0},
    };
    for (const CaseT& c : cases)
    {
        double x = 0.0, y = 0.0, t = 0.0;
        m_data.rodPointAtChainage(c.chainage, c.offset, RodDataC::ROD_HALF_PI, x, y, t);
        EXPECT_NEAR(x, c.x, 1e-9) << c.chainage;
        EXPECT_NEAR(y, c.y, 1e-9) << c.chainage;
        EXPECT_NEAR(t, c.azimuth, 1e-12) << c.chainage;
    }
    FSPrincipalPTC before;
    FSPrincipalPTC after;
    ASSERT_EQ(m_data.rodFindPrincipalPoints(100, before, after), 0);
    EXPECT_STREQ(before.getPointId(), "100.000");
    EXPECT_STREQ(after.getPointId(), "200.000");
    ASSERT_EQ(m_data.rodFindPrincipalPoints(300, before, after), 0);
    EXPECT_STREQ(before.getPointId(), "200.000");
    EXPECT_STREQ(after.getPointId(), "300.000");
    // Outside the road: result 2, the point unset.
    for (double outside : {-0.001, 300.001})
    {
        EXPECT_EQ(m_data.rodFindPrincipalPoints(outside, before, after), 2) << outside;
        double x = 0.0, y = 0.0, t = 0.0;
        m_data.rodPointAtChainage(outside, 0.0, RodDataC::ROD_HALF_PI, x, y, t);
        EXPECT_FALSE(isValidDouble(x) || isValidDouble(y) || isValidDouble(t)) << outside;
    }
}

TEST_F(RodGeometryTest, FewerThanTwoPrincipalPointsMakeNoRoad)
{
    storePrincipal({0, 0, 0, 0, STRAIGHT});
    // A point of another job and one whose name is no chainage do not count.
    storePrincipal({10, 0, 10, 0, STRAIGHT}, "OTHER");
    FSPrincipalPTC unnamed;
    unnamed.setPointId("IP");
    ASSERT_TRUE(unnamed.setOwnJobName("SITE"));
    ASSERT_TRUE(unnamed.store());
    m_data.rodReadRoadRange();
    FSPrincipalPTC before;
    FSPrincipalPTC after;
    EXPECT_EQ(m_data.rodFindPrincipalPoints(0, before, after), 1);
    EXPECT_EQ(m_data.rodChainageOffsetOfPoint(0, 0), 1);
    double check = -1.0, discrepancy = -1.0;
    m_data.rodCheckRoad(check, discrepancy);
    EXPECT_EQ(check, 0.0);
    EXPECT_EQ(discrepancy, 0.0);
}

TEST_F(RodGeometryTest, SpiralsHangOnTheClothoidBetweenTheirStoredEnds)
{
    // From a straight: the big end at the clothoid's origin. Stored going
    // north from (0, 0), turning right onto 300 m after 60 m.
    double u = 0.0, v = 0.0;
    RodDataC::rodSpiralCoordinates(60, 300, 60, u, v);
    const RodDataC::RodElementT fromStraight{2, 1, 0, 0, 0, STRAIGHT, 60, u, v, 300};
    double x = 0.0, y = 0.0, t = 0.0;
    ASSERT_TRUE(m_data.evaluateRodElement(fromStraight, 0, 0, RodDataC::ROD_HALF_PI, x, y, t));
    EXPECT_NEAR(x, 0.0, 1e-12);
    EXPECT_NEAR(y, 0.0, 1e-12);
    EXPECT_NEAR(t, 0.0, 1e-12);
    ASSERT_TRUE(m_data.evaluateRodElement(fromStraight, 60, 0, RodDataC::ROD_HALF_PI, x, y, t));
    EXPECT_NEAR(x, u, 1e-9);
    EXPECT_NEAR(y, v, 1e-9);
    EXPECT_NEAR(t, 60.0 / 600.0, 1e-12); // l^2 / (2 A^2)
    double u30 = 0.0, v30 = 0.0;
    RodDataC::rodSpiralCoordinates(30, 300, 60, u30, v30);
    ASSERT_TRUE(m_data.evaluateRodElement(fromStraight, 30, 0, RodDataC::ROD_HALF_PI, x, y, t));
    EXPECT_NEAR(x, u30, 1e-9);
    EXPECT_NEAR(y, v30, 1e-9);

    // Between two curves, 400 m to 150 m over 45 m: the common clothoid has
    // A^2 = 150 * 72 = 400 * 27; its points from l = 27 to l = 72 are stored.
    double ub = 0.0, vb = 0.0, us = 0.0, vs = 0.0;
    RodDataC::rodSpiralCoordinates(27, 150, 72, ub, vb);
    RodDataC::rodSpiralCoordinates(72, 150, 72, us, vs);
    const RodDataC::RodElementT between{2, 1, 100, ub, vb, 400, 145, us, vs, 150};
    for (double l : {27.0, 47.0, 72.0})
    {
        double ul = 0.0, vl = 0.0;
        RodDataC::rodSpiralCoordinates(l, 150, 72, ul, vl);
        ASSERT_TRUE(m_data.evaluateRodElement(between, 100 + l - 27, 0, RodDataC::ROD_HALF_PI, x, y, t));
        EXPECT_NEAR(x, ul, 1e-9) << l;
        EXPECT_NEAR(y, vl, 1e-9) << l;
        EXPECT_NEAR(t, l * l / (2.0 * 150 * 72), 1e-9) << l;
    }
}

TEST_F(RodGeometryTest, UnusableElementsShowTheInvalidBoxAndStayUnset)
{
    const RodDataC::RodElementT cases[] = {
        {1, 1, 0, 0, 0, 1000000, 50, 50, 0, STRAIGHT},   // a curve above 999999
        {2, 1, 0, 0, 0, 300, 50, 50, 0, 300},            // a spiral of equal radii
        {2, -1, 0, 0, 0, STRAIGHT, 50, 50, 0, 1000000},  // both infinite
    };
    for (const RodDataC::RodElementT& e : cases)
    {
        double x = 0.0, y = 0.0, t = 0.0;
        bool done = true;
        EXPECT_EQ(boxesOf([&] { done = m_data.evaluateRodElement(e, 10, 0, RodDataC::ROD_HALF_PI, x, y, t); }),
                  std::vector<int>{31276})
            << e.kind << " " << e.r1;
        EXPECT_FALSE(done);
        EXPECT_FALSE(isValidDouble(x) || isValidDouble(y) || isValidDouble(t));
    }
    // An end point begins no element: unset, without a box.
    const RodDataC::RodElementT endPoint{3, 1, 0, 0, 0, STRAIGHT, 50, 50, 0, STRAIGHT};
    double x = 0.0, y = 0.0, t = 0.0;
    EXPECT_TRUE(boxesOf([&] { m_data.evaluateRodElement(endPoint, 10, 0, 1.5, x, y, t); }).empty());
    EXPECT_FALSE(isValidDouble(x));
}

TEST_F(RodGeometryTest, APointIsLocatedWithItsChainageOffsetAndRadius)
{
    // North 100 m from (0, 0), then a curve of 200 m turning left for 100 m
    // (centre at (100, -200)), then a spiral turning left out of a straight
    // is in its own job below.
    const double phi = 0.5;
    storeRoad({{0, 0, 0, 0, STRAIGHT},
               {100, 1, 100, 0, -200},
               {200, 3, 100 + 200 * std::sin(phi), -200 + 200 * std::cos(phi), STRAIGHT}});
    struct CaseT
    {
        double chainage, offset;
        bool onCurve;
    };
    for (const CaseT& c : {CaseT{40, 3, false}, CaseT{70, -12, false}, CaseT{150, 5, true}, CaseT{180, -15, true}})
    {
        double x = 0.0, y = 0.0, t = 0.0;
        m_data.rodPointAtChainage(c.chainage, c.offset, RodDataC::ROD_HALF_PI, x, y, t);
        ASSERT_EQ(m_data.rodChainageOffsetOfPoint(x, y), 0) << c.chainage;
        // The reported chainage includes the last correction.
        EXPECT_NEAR(m_data.m_locatedChainage, c.chainage, 1e-4) << c.chainage;
        EXPECT_NEAR(m_data.m_locatedOffset, c.offset, 1e-4) << c.chainage;
        // The azimuth of the last step, within its correction of the chainage.
        EXPECT_NEAR(m_data.m_locatedAzimuth, t, 1e-5) << c.chainage;
        if (c.onCurve)
            EXPECT_EQ(m_data.m_locatedRadius, 200.0) << "positive on a curve turning left";
        else
            EXPECT_FALSE(isValidDouble(m_data.m_locatedRadius));
    }
    // The centre of the curve: located or not, but the search ends.
    const int centre = m_data.rodChainageOffsetOfPoint(100, -200);
    EXPECT_TRUE(centre == 0 || centre == 1) << centre;
    // Beyond the road: the search stops there.
    EXPECT_EQ(m_data.rodChainageOffsetOfPoint(-50, 0), 2);
    EXPECT_FALSE(isValidDouble(m_data.m_locatedChainage));

    // A spiral turning left out of a straight onto 300 m over 60 m: at its
    // middle the radius is 600 m, negative for the left turn.
    setText(913, "LEFT");
    double u = 0.0, v = 0.0;
    RodDataC::rodSpiralCoordinates(60, 300, 60, u, v);
    storeRoad({{0, 2, 0, 0, -STRAIGHT}, {60, 3, u, -v, -300}}, "LEFT");
    double u30 = 0.0, v30 = 0.0;
    RodDataC::rodSpiralCoordinates(30, 300, 60, u30, v30);
    ASSERT_EQ(m_data.rodChainageOffsetOfPoint(u30, -v30), 0);
    EXPECT_NEAR(m_data.m_locatedChainage, 30, 1e-4);
    EXPECT_NEAR(m_data.m_locatedOffset, 0, 1e-4);
    EXPECT_NEAR(m_data.m_locatedRadius, -600, 0.01);
}

// A station height that cannot be read stays missing: nothing is written
// back to the instrument.
TEST_F(RodGeometryTest, AnUnreadableStationHeightStaysMissing)
{
    // Reads of 86 (and of the target's position below) fail.
    for (unsigned short id : {86, 81, 82})
    {
        m_observation->values[id] = 0.0;
        m_observation->failing[id] = 1;
    }
    m_data.readStationValues();
    EXPECT_FALSE(isValidDouble(m_data.m_stationHeight));
    EXPECT_EQ(m_data.m_stationEasting, 1000.0);
    EXPECT_EQ(m_data.m_stationNorthing, 2000.0);
    EXPECT_EQ(m_data.m_instrumentHeight, 1.5);
    EXPECT_EQ(msgbox::narrow(m_data.m_stationId), "ST1");
    // No target position: the station's, its missing height included.
    m_data.readTargetValues();
    EXPECT_EQ(m_data.m_targetNorthing, 2000.0);
    EXPECT_FALSE(isValidDouble(m_data.m_targetHeight));
    for (unsigned short id : {86, 81, 82})
    {
        m_observation->values.erase(id);
        m_observation->failing.erase(id);
    }
    EXPECT_EQ(value(86), 100.0);
}

TEST_F(RodGeometryTest, TheRoadCheckMeasuresBreaksAndLengthDiscrepancies)
{
    double brk = -1.0, length = -1.0;
    storeStraights();
    m_data.rodCheckRoad(brk, length);
    // The road turns by a right angle at 100 and 200: a break of pi/2.
    EXPECT_NEAR(brk, RodDataC::ROD_HALF_PI, 1e-12);
    EXPECT_NEAR(length, 0.0, 1e-12);

    // Straight on through its points: both 0; one inner point moved sideways
    // makes both grow.
    struct CaseT
    {
        const char* job;
        double moved;
    };
    for (const CaseT& c : {CaseT{"LINE", 0.0}, CaseT{"KINK", 0.5}})
    {
        SCOPED_TRACE(c.job);
        setText(913, c.job);
        storeRoad({{0, 0, 0, 0, STRAIGHT}, {100, 0, 100, c.moved, STRAIGHT}, {250, 0, 250, 0, STRAIGHT},
                   {300, 3, 300, 0, STRAIGHT}},
                  c.job);
        m_data.rodCheckRoad(brk, length);
        if (c.moved == 0.0)
        {
            EXPECT_NEAR(brk, 0.0, 1e-12);
            EXPECT_NEAR(length, 0.0, 1e-12);
        }
        else
        {
            EXPECT_NEAR(brk, std::atan(0.5 / 100) + std::atan(0.5 / 150), 1e-9);
            EXPECT_NEAR(length, std::hypot(100.0, 0.5) - 100.0, 1e-9);
        }
    }

    // A curve whose chord exceeds its diameter has no arc: not raised.
    setText(913, "WIDE");
    storeRoad({{0, 1, 0, 0, 10}, {40, 3, 50, 0, STRAIGHT}}, "WIDE");
    EXPECT_TRUE(boxesOf([&] { m_data.rodCheckRoad(brk, length); }).empty());
    EXPECT_EQ(length, 0.0);

    // An element beginning at an end point cannot be measured.
    setText(913, "ENDS");
    storeRoad({{0, 0, 0, 0, STRAIGHT}, {100, 3, 100, 0, STRAIGHT}, {200, 0, 200, 0, STRAIGHT},
               {300, 3, 300, 0, STRAIGHT}},
              "ENDS");
    m_data.rodCheckRoad(brk, length);
    EXPECT_EQ(length, RodDataC::ROD_UNMEASURABLE);
}

TEST_F(RodGeometryTest, TheSpiralLengthIsRefinedFromItsChordWhereTheChordAllows)
{
    struct CaseT
    {
        RodDataC::RodElementT element;
        double want;
    };
    double u = 0.0, v = 0.0;
    RodDataC::rodSpiralCoordinates(60, 300, 60, u, v);
    double ub = 0.0, vb = 0.0, us = 0.0, vs = 0.0;
    RodDataC::rodSpiralCoordinates(27, 150, 72, ub, vb);
    RodDataC::rodSpiralCoordinates(72, 150, 72, us, vs);
    const CaseT cases[] = {
        // A spiral from a straight whose chunk length agrees: refined to 60.
        {{2, 1, 0, 0, 0, STRAIGHT, 60, u, v, 300}, 0.0},
        // The same ends stated 2 m longer.
        {{2, 1, 0, 0, 0, STRAIGHT, 62, u, v, 300}, 2.0},
        // Between two curves, 45 m.
        {{2, 1, 100, ub, vb, 400, 145, us, vs, 150}, 0.0},
        // D / (2R) of pi/2 or more: not refined, the chord is the length.
        {{2, 1, 0, 0, 0, STRAIGHT, 45, 40, 0, 10}, 5.0},
        // Equal radii cannot be measured.
        {{2, 1, 0, 0, 0, 300, 45, 40, 0, 300}, RodDataC::ROD_UNMEASURABLE},
    };
    for (const CaseT& c : cases)
    {
        double discrepancy = 0.0;
        RodDataC::checkRodSpiralLength(discrepancy, c.element);
        EXPECT_NEAR(discrepancy, c.want, 2e-4) << c.element.c2 << " " << c.element.r2;
    }
    // The discrepancy is only ever raised.
    double discrepancy = 7.0;
    RodDataC::checkRodSpiralLength(discrepancy, cases[0].element);
    EXPECT_EQ(discrepancy, 7.0);
}
} // namespace
