// The road 2D stake geometry: the clothoid series, the stake points of the
// three element kinds on the centre line and at the offsets, the stake-out
// values (turn, distances, offsets from the target and their words), the
// station index of the chainage list; and the table of stake points that
// the independent script (reference_alignment.py stake2d) checks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "Road2DReferenceDefine.h"
#include "app/programs/roads/road2d/Road2DDataT.h"
#include "app/programs/roads/road2d/RoadStoDlgC.h"

namespace
{
constexpr double STAKE_PI = 3.14159265358979323846;

Road2DDataT straightNorth()
{
    Road2DDataT d;
    d.setElementKind(ROAD2D_STRAIGHT);
    d.startPoint.set(100.0, 200.0, INVALID_DOUBLE);
    d.endPoint.set(100.0, 300.0, INVALID_DOUBLE);
    d.elementLength = 100.0;
    d.startChainage = 1000.0;
    return d;
}

TEST(Road2DStakeGeometry, TheClothoidSeries)
{
    double x = 0.0;
    double y = 0.0;
    double tau = 0.0;
    clothoidCoordinates(50.0, 10000.0, x, y, tau);
    EXPECT_NEAR(x, 49.9219315, 1e-7);
    EXPECT_NEAR(y, 2.0810082, 1e-7);
    EXPECT_DOUBLE_EQ(tau, 0.125);
    // A negative A^2 mirrors y and the angle.
    double xm = 0.0;
    double ym = 0.0;
    double taum = 0.0;
    clothoidCoordinates(50.0, -10000.0, xm, ym, taum);
    EXPECT_DOUBLE_EQ(xm, x);
    EXPECT_DOUBLE_EQ(ym, -y);
    EXPECT_DOUBLE_EQ(taum, -tau);
    // The series' terms: l tau / 3, then -l tau^2 / 10, then -l tau^3 / 42.
    int k = 0;
    double term = clothoidNextTerm(0.125, 50.0, k);
    EXPECT_DOUBLE_EQ(term, 50.0 * 0.125 / 3.0);
    term = clothoidNextTerm(0.125, term, k);
    EXPECT_DOUBLE_EQ(term, -50.0 * 0.125 * 0.125 / 10.0);
    term = clothoidNextTerm(0.125, term, k);
    EXPECT_DOUBLE_EQ(term, -50.0 * std::pow(0.125, 3) / 42.0);
    EXPECT_EQ(k, 3);
}

TEST(Road2DStakeGeometry, AStraightStakesItsSidesAcrossTheLine)
{
    struct CaseT
    {
        ROAD2D_SIDE side;
        double east;
        double north;
    };
    // Due north at stake distance 20: left offset 3, right offset 2.
    for (const CaseT c : {CaseT{ROAD2D_SIDE_LEFT, -3.0, 20.0}, CaseT{ROAD2D_SIDE_RIGHT, 2.0, 20.0},
                          CaseT{ROAD2D_SIDE_CENTRE, 0.0, 20.0}})
    {
        Road2DDataT d = straightNorth();
        d.leftOffset = 3.0;
        d.rightOffset = 2.0;
        d.stakeChainage = 1020.0;
        d.setStakeSide(c.side);
        ASSERT_TRUE(d.computeStakePoint());
        EXPECT_NEAR(d.stakePoint.east - 100.0, c.east, 1e-12) << c.side;
        EXPECT_NEAR(d.stakePoint.north - 200.0, c.north, 1e-12) << c.side;
    }
    // No chainage, or no offset on the chosen side: no point (never one
    // from the no-value mark), whatever the kind.
    Road2DDataT d = straightNorth();
    d.stakeChainage = INVALID_DOUBLE;
    ASSERT_TRUE(d.computeStakePoint());
    EXPECT_EQ(d.stakePoint.east, INVALID_DOUBLE);
    for (const ROAD2D_ELEMENT kind : {ROAD2D_STRAIGHT, ROAD2D_CURVE, ROAD2D_SPIRAL})
    {
        Road2DDataT e = straightNorth();
        e.setElementKind(kind);
        e.endPoint.set(110.0, 290.0, INVALID_DOUBLE);
        e.radius = 200.0;
        e.curveDirection = 1;
        e.spiralParameter = 100.0;
        e.elementLength = 50.0;
        e.stakeChainage = 1020.0;
        e.leftOffset = INVALID_DOUBLE;
        e.setStakeSide(ROAD2D_SIDE_LEFT);
        ASSERT_TRUE(e.computeStakePoint());
        EXPECT_EQ(e.stakePoint.east, INVALID_DOUBLE) << kind;
        EXPECT_EQ(e.stakePoint.north, INVALID_DOUBLE) << kind;
        // The centre line needs no offset.
        e.setStakeSide(ROAD2D_SIDE_CENTRE);
        ASSERT_TRUE(e.computeStakePoint());
        EXPECT_LT(e.stakePoint.east, 1000.0) << kind;
    }
    Road2DDataT other = straightNorth();
    other.setElementKind(static_cast<ROAD2D_ELEMENT>(5));
    EXPECT_FALSE(other.computeStakePoint());
}

TEST(Road2DStakeGeometry, ACurveStakesRoundItsCentreAndTheCentreFromTheChord)
{
    // A quarter circle of radius 100 from (0, 0) to (100, 100): right-hand
    // round (100, 0), left-hand round (0, 100).
    for (const std::int32_t right : {1, 0})
    {
        Road2DDataT d;
        d.setElementKind(ROAD2D_CURVE);
        d.startPoint.set(0.0, 0.0, 5.0);
        d.endPoint.set(right != 0 ? 100.0 : -100.0, 100.0, INVALID_DOUBLE);
        d.radius = 100.0;
        d.curveDirection = right;
        d.computeArcCentre();
        ASSERT_NEAR(d.elementLength, 100.0 * STAKE_PI / 2.0, 1e-9);
        const double cx = right != 0 ? 100.0 : -100.0;
        d.stakeChainage = 100.0 * STAKE_PI / 4.0;
        d.leftOffset = 4.0;
        d.rightOffset = 6.0;
        struct CaseT
        {
            ROAD2D_SIDE side;
            double rho;
        };
        const double inner = right != 0 ? 94.0 : 96.0;
        const double outer = right != 0 ? 104.0 : 106.0;
        for (const CaseT c : {CaseT{ROAD2D_SIDE_CENTRE, 100.0},
                              CaseT{right != 0 ? ROAD2D_SIDE_RIGHT : ROAD2D_SIDE_LEFT, inner},
                              CaseT{right != 0 ? ROAD2D_SIDE_LEFT : ROAD2D_SIDE_RIGHT, outer}})
        {
            d.setStakeSide(c.side);
            ASSERT_TRUE(d.computeStakePoint());
            // Half way: 45 degrees round from the start's radial.
            const double s = std::sqrt(0.5);
            EXPECT_NEAR(d.stakePoint.east, cx + (right != 0 ? -c.rho * s : c.rho * s), 1e-9) << right << c.side;
            EXPECT_NEAR(d.stakePoint.north, c.rho * s, 1e-9) << right << c.side;
        }
        // The centre from the chord lies on the curve's side (mended: the
        // entered radius is positive for both directions).
        d.computeChordCentre();
        EXPECT_NEAR(d.chordCentre.east, cx, 1e-6) << right;
        EXPECT_NEAR(d.chordCentre.north, 0.0, 1e-6) << right;
        EXPECT_EQ(d.chordCentre.height, 5.0);
        d.setStakeCentre(1);
        ASSERT_TRUE(d.computeStakePoint());
        EXPECT_EQ(d.stakePoint.east, d.chordCentre.east);
        EXPECT_EQ(d.stakePoint.north, d.chordCentre.north);
    }
}

// The station at the origin, the stake point 30 north, the target given.
Road2DDataT stakeFromOrigin(double hz, double v, std::uint8_t faceFlag)
{
    Road2DDataT d;
    d.station.set(0.0, 0.0, 0.0);
    d.stakePoint.set(0.0, 30.0, INVALID_DOUBLE);
    d.hz = hz;
    d.vertical = v;
    d.faceFlag121 = faceFlag;
    return d;
}

TEST(Road2DStakeGeometry, TheTurnStaysWithinHalfATurnAndFollowsTheFace)
{
    for (double azimuthDeg = -179.0; azimuthDeg <= 180.0; azimuthDeg += 7.0)
        for (double hzDeg = 0.0; hzDeg < 360.0; hzDeg += 11.0)
        {
            Road2DDataT d = stakeFromOrigin(hzDeg * STAKE_PI / 180.0, 1.5, 1);
            const double a = azimuthDeg * STAKE_PI / 180.0;
            d.stakePoint.set(30.0 * std::sin(a), 30.0 * std::cos(a), INVALID_DOUBLE);
            d.computeStakeoutValues();
            ASSERT_LE(std::fabs(d.turnAngle), STAKE_PI + 1e-12) << azimuthDeg << " " << hzDeg;
            const double expected = std::remainder(a - hzDeg * STAKE_PI / 180.0, 2.0 * STAKE_PI);
            EXPECT_NEAR(std::remainder(d.turnAngle - expected, 2.0 * STAKE_PI), 0.0, 1e-9);
        }
    struct CaseT
    {
        double v;
        std::uint8_t flag;
        double turn;
    };
    // Hz 0.5 to a stake point due north: turned by pi in face II with the
    // flag set, and in face I with it clear.
    for (const CaseT c : {CaseT{4.0, 1, STAKE_PI - 0.5}, CaseT{1.5, 1, -0.5}, CaseT{1.5, 0, STAKE_PI - 0.5}, CaseT{4.0, 0, -0.5}})
    {
        Road2DDataT d = stakeFromOrigin(0.5, c.v, c.flag);
        d.computeStakeoutValues();
        EXPECT_NEAR(d.turnAngle, c.turn, 1e-9) << c.v << " " << int(c.flag);
    }
}

TEST(Road2DStakeGeometry, TheDistancesOffsetsAndWordsOfAMeasurement)
{
    Road2DDataT d = stakeFromOrigin(0.1, 1.5, 1);
    d.horizontalDistance = 29.0;
    d.corrections[1] = -10.0;
    d.corrections[2] = 20.0;
    // The target 0.2 left of the line of sight to the stake point and 0.15
    // nearer than it.
    d.targetEast = -0.2;
    d.targetNorth = 29.85;
    d.targetHeight = 10.5;
    d.stakeHeight = 10.0;
    d.computeStakeoutValues();
    EXPECT_DOUBLE_EQ(d.correctedDistance, 29.0 * 1.00001);
    EXPECT_DOUBLE_EQ(d.stakeDistance, 30.0);
    EXPECT_NEAR(d.distanceToGo, 30.0 - 29.00029, 1e-12);
    EXPECT_NEAR(d.heightToGo, -0.5, 1e-12);
    const double dt = std::hypot(0.2, 29.85);
    const double h = -std::atan2(-0.2, 29.85);
    EXPECT_NEAR(d.targetAcross, std::sin(h) * dt, 1e-12);
    EXPECT_NEAR(d.targetAcross, 0.2, 1e-3);
    EXPECT_NEAR(d.targetAlong, 0.15, 1e-3);
    EXPECT_EQ(d.stakeHeightCopy, 10.0);
    // A correction that cannot be read gives no corrected distance.
    Road2DDataT unread = d;
    unread.corrections[2] = INVALID_DOUBLE;
    unread.computeStakeoutValues();
    EXPECT_EQ(unread.correctedDistance, INVALID_DOUBLE);
    EXPECT_EQ(unread.distanceToGo, INVALID_DOUBLE);
    // The curve centre has no offsets from the line of sight.
    Road2DDataT centre = d;
    centre.setStakeCentre(1);
    centre.computeStakeoutValues();
    EXPECT_EQ(centre.targetAcross, INVALID_DOUBLE);
    EXPECT_EQ(centre.targetAlong, INVALID_DOUBLE);
}

TEST(Road2DStakeGeometry, TheLastStationIndexAndTheChainageText)
{
    struct CaseT
    {
        double start;
        double length;
        double first;
        double interval;
        std::int32_t last;
    };
    // Mended: an interval of 0 or without value is one station, no
    // division; a long element stops at 10,000.
    for (const CaseT c : {CaseT{0.0, 100.0, 0.0, 10.0, 10}, CaseT{0.0, 100.0, 5.0, 10.0, 9},
                          CaseT{0.0, 100.0, 0.0, 0.0, 0}, CaseT{0.0, 100.0, 0.0, INVALID_DOUBLE, 0},
                          CaseT{0.0, 100000.0, 0.0, 1.0, 10000}, CaseT{0.0, 100.0, 0.0, 0.001, 10000},
                          CaseT{50.0, 10.0, 70.0, 1.0, 0}})
    {
        Road2DDataT d;
        d.startChainage = c.start;
        d.elementLength = c.length;
        d.stakeStartChainage = c.first;
        d.chainageInterval = c.interval;
        EXPECT_EQ(RoadStoDlgC::lastIndex(d), c.last) << c.first << " " << c.interval;
    }
    Road2DDataT d;
    d.stakeStartChainage = 100.0;
    d.chainageInterval = 10.0;
    d.stationIndex = 2;
    d.updateStakeChainage();
    EXPECT_EQ(d.stakeChainage, 120.0);
    char text[32] = {};
    ASSERT_TRUE(d.pointIds[Road2DDataT::ID_STAKE_CHAINAGE].toNarrow(text, sizeof text));
    EXPECT_STREQ(text, "120.000");
    d.chainageInterval = INVALID_DOUBLE;
    d.updateStakeChainage();
    EXPECT_EQ(d.stakeChainage, 100.0);
}

std::string stakeShown(double v)
{
    if (!(v < INVALID_DOUBLE))
        return "-";
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.17g", v);
    return buffer;
}

// Every element the script defined: the stake points every 2 m on the
// centre line, 2.5 left and 1.5 right, the spirals' tangent azimuths and
// the curves' centres from the chord; the script checks them.
TEST(Road2DStakeReferenceTable, EveryStakePointForTheIndependentCheck)
{
    const char* definePath = std::getenv("ORLA_ROAD2D_DEFINE");
    const char* resultsPath = std::getenv("ORLA_ROAD2D_STAKE_RESULTS");
    if (definePath == nullptr || resultsPath == nullptr)
        GTEST_SKIP() << "run by CTest between the script's road2d and stake2d steps";
    std::ifstream define(definePath);
    ASSERT_TRUE(define.good()) << definePath;
    std::ofstream out(resultsPath);
    ASSERT_TRUE(out.good()) << resultsPath;
    std::string line;
    int points = 0;
    while (std::getline(define, line))
    {
        std::istringstream in(line);
        std::string tag;
        in >> tag;
        if (tag != "el")
            continue;
        std::string name;
        Road2DDataT d;
        road2dtest::readDefinedElement(in, name, d);
        d.leftOffset = 2.5;
        d.rightOffset = 1.5;
        if (d.elementKind == ROAD2D_STRAIGHT)
            d.computeElementLength();
        else if (d.elementKind == ROAD2D_CURVE)
            d.computeArcCentre();
        else
            d.spiralParameter = std::sqrt(d.radius * d.elementLength);
        for (double s = 0.0; s <= d.elementLength + 1e-9; s += 2.0)
        {
            d.stakeChainage = d.startChainage + s;
            std::string tangent = "-";
            if (d.elementKind == ROAD2D_SPIRAL)
            {
                const double alpha0 = d.spiralStartAzimuth(d.startPoint, d.endPoint, d.elementLength, d.spiralParameter);
                double e = 0.0;
                double n = 0.0;
                double t = 0.0;
                d.spiralPointAt(d.startChainage, d.stakeChainage, d.startPoint, d.endPoint, d.radius,
                                d.spiralParameter, alpha0, e, n, t);
                tangent = stakeShown(t);
            }
            for (const ROAD2D_SIDE side : {ROAD2D_SIDE_CENTRE, ROAD2D_SIDE_LEFT, ROAD2D_SIDE_RIGHT})
            {
                d.setStakeSide(side);
                ASSERT_TRUE(d.computeStakePoint());
                out << "stk " << name << " " << stakeShown(s) << " " << side << " " << stakeShown(d.stakePoint.east) << " "
                    << stakeShown(d.stakePoint.north) << " " << tangent << "\n";
                ++points;
            }
        }
        if (d.elementKind == ROAD2D_CURVE && d.arcChoice == 0)
        {
            d.computeChordCentre();
            out << "ctr " << name << " " << stakeShown(d.chordCentre.east) << " " << stakeShown(d.chordCentre.north) << "\n";
        }
    }
    EXPECT_GE(points, 300);
}
} // namespace
