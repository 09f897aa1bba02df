#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "app/programs/station/calc/PlanPosition.h"
#include "app/programs/station/calc/StationCalcToolkit.h"
#include "tests/app/programs/station/calc/StationScene.h"

using namespace stationcalc;
using stationscene::SceneT;

namespace
{

constexpr double PI_FULL = std::numbers::pi;

void expectStation(const SceneT& s, double e, double n, double tolerance = 1e-6)
{
    EXPECT_NEAR(s.easting.value, e, tolerance);
    EXPECT_NEAR(s.northing.value, n, tolerance);
}

}  // namespace

TEST(PlanPositionTest, EachClosedFormFindsTheStationOfErrorFreeObservations)
{
    SceneT s = SceneT::threeTargets();
    const TargetCoordT a{1100.0, 2100.0, 0.0};
    const TargetCoordT b{900.0, 2150.0, 0.0};
    const TargetCoordT c{1050.0, 1850.0, 0.0};
    const ReducedObservationT* r = s.reduced;
    double e = 0.0;
    double n = 0.0;
    ASSERT_EQ(resectTwoDistances(r[0].hz, r[0].horizontalDistance, a, r[1].hz, r[1].horizontalDistance, b, e, n), 1);
    EXPECT_NEAR(e, 1000.0, 1e-8);
    EXPECT_NEAR(n, 2000.0, 1e-8);

    double e2 = 0.0;
    double n2 = 0.0;
    // Either target may carry the distance, and either order of the pair.
    const struct
    {
        int first;
        int second;
        TargetCoordT t1;
        TargetCoordT t2;
    } pairs[] = {{0, 1, a, b}, {1, 0, b, a}, {0, 2, a, c}, {2, 1, c, b}};
    for (const auto& p : pairs)
    {
        SCOPED_TRACE(p.first * 10 + p.second);
        const std::int16_t solutions = resectTwoDirectionsOneDistance(
            r[p.first].hz, r[p.first].horizontalDistance, p.t1, r[p.second].hz, MISSING_VALUE, p.t2, e, n, e2, n2);
        ASSERT_GE(solutions, 1);
        const bool first = std::hypot(e - 1000.0, n - 2000.0) < 1e-6;
        const bool second = solutions == 2 && std::hypot(e2 - 1000.0, n2 - 2000.0) < 1e-6;
        EXPECT_TRUE(first || second) << e << " " << n << " / " << e2 << " " << n2;
    }

    ASSERT_EQ(resectThreeDirections(r[0].hz, a, r[1].hz, b, r[2].hz, c, e, n), 1);
    EXPECT_NEAR(e, 1000.0, 1e-7);
    EXPECT_NEAR(n, 2000.0, 1e-7);
}

TEST(PlanPositionTest, ErrorFreeSceneGivesStationOrientationUnitScaleAndZeroResiduals)
{
    for (std::int16_t mode : {0, 1})
    {
        SCOPED_TRACE(mode);
        SceneT s = SceneT::threeTargets();
        ASSERT_EQ(s.plan(mode), SC_OK);
        expectStation(s, 1000.0, 2000.0);
        EXPECT_NEAR(s.omega.value, 0.3, 1e-9);
        EXPECT_NEAR(s.scale.value, 1.0, 1e-9);
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_NEAR(s.directions[i].residual, 0.0, 1e-9);
            EXPECT_NEAR(s.distances[i].residual, 0.0, 1e-6);
            EXPECT_EQ(s.directions[i].outlier, 0);
            EXPECT_EQ(s.distances[i].outlier, 0);
        }
        EXPECT_NEAR(s.easting.sd, 0.0, 1e-6);
        EXPECT_GT(s.scale.sd, -1.0);
    }
}

TEST(PlanPositionTest, RawObservationsAreReducedFirst)
{
    SceneT s = SceneT::threeTargets();
    for (int i = 0; i < s.count; ++i)
        s.raw[i] = {s.reduced[i].hz, PI_FULL / 2, s.reduced[i].horizontalDistance, 1.5, 1.5, 0, 0.13, 0.0, 0.0};
    const STATION_CALC_RC rc =
        calcPlanPosition(0, s.raw, s.reduced, s.view(), s.count, s.easting, s.northing, s.omega, s.secondE,
                         s.secondN, s.secondOmega, s.scale, s.directions, s.distances, 0.025, 0);
    ASSERT_EQ(rc, SC_OK);
    // The curvature term shortens a 150 m sight by far less than a millimetre.
    expectStation(s, 1000.0, 2000.0, 1e-3);
    EXPECT_EQ(s.raw[0].scaleApplied, 1);
}

TEST(PlanPositionTest, ThreeDirectionsOnlyHaveNoRedundancy)
{
    SceneT s = SceneT::threeTargets();
    for (int i = 0; i < 3; ++i)
        s.reduced[i].horizontalDistance = MISSING_VALUE;
    ASSERT_EQ(s.plan(), SC_OK);
    expectStation(s, 1000.0, 2000.0);
    EXPECT_NEAR(s.omega.value, 0.3, 1e-9);
    EXPECT_EQ(s.easting.sd, 0.0);
    EXPECT_EQ(s.northing.sd, 0.0);
    EXPECT_EQ(s.omega.sd, 0.0);
    // No distance: the scale keeps its start value and has no deviation.
    EXPECT_EQ(s.scale.value, 1.0);
    EXPECT_EQ(s.scale.sd, 0.0);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(s.distances[i].residual, MISSING_VALUE);
}

TEST(PlanPositionTest, DirectionsAQuarterTurnApartShiftTheMiddleDirection)
{
    // Targets north, east and south of the station: the directions differ by
    // exactly pi/2 in the circle's own literal.
    const TargetCoordT t1{1000.0, 2100.0, 0.0};
    const TargetCoordT t2{1100.0, 2000.0, 0.0};
    const TargetCoordT t3{1000.0, 1900.0, 0.0};
    const double hz1 = 1.0;
    const double hz2 = hz1 + PI_HALF;
    const double hz3 = hz2 + PI_HALF;
    ASSERT_NEAR((hz1 - hz2) * TWO_OVER_PI, -1.0, 1e-13);
    double e = 0.0;
    double n = 0.0;
    ASSERT_EQ(resectThreeDirections(hz1, t1, hz2, t2, hz3, t3, e, n), 1);
    ASSERT_TRUE(std::isfinite(e) && std::isfinite(n));
    // The shift moves the station by about 5e-8 rad times the sight.
    EXPECT_NEAR(e, 1000.0, 1e-4);
    EXPECT_NEAR(n, 2000.0, 1e-4);
    double es = 0.0;
    double ns = 0.0;
    ASSERT_EQ(resectThreeDirections(hz1, t1, hz2 + 5e-8, t2, hz3, t3, es, ns), 1);
    EXPECT_EQ(e, es);
    EXPECT_EQ(n, ns);
}

TEST(PlanPositionTest, TwoTargetsWithOneDistance)
{
    // 1032: the distance is shorter than the base, one solution.
    {
        SceneT s;
        s.add(1100.0, 2100.0);
        s.add(900.0, 2150.0);
        s.reduced[1].horizontalDistance = MISSING_VALUE;
        ASSERT_EQ(s.plan(), SC_OK);
        expectStation(s, 1000.0, 2000.0);
        EXPECT_NEAR(s.omega.value, 0.3, 1e-9);
        EXPECT_EQ(s.directions[0].residual, 0.0);
        EXPECT_EQ(s.distances[1].residual, MISSING_VALUE);
    }
    // 1033: the measured distance is longer than the base and the angle at the
    // station at most a quarter turn: the second solution comes back too.
    {
        SceneT s;
        s.add(1000.0, 2300.0);
        s.add(1100.0, 2250.0);
        s.reduced[1].horizontalDistance = MISSING_VALUE;
        ASSERT_EQ(s.plan(), SC_TWO_SOLUTIONS);
        const bool firstIsTrue = std::hypot(s.easting.value - 1000.0, s.northing.value - 2000.0) < 1e-6;
        const bool secondIsTrue = std::hypot(s.secondE.value - 1000.0, s.secondN.value - 2000.0) < 1e-6;
        EXPECT_NE(firstIsTrue, secondIsTrue);
        EXPECT_NE(s.secondE.value, MISSING_VALUE);
        // Each solution's orientation points its circle at the first target.
        const double secondAz = std::atan2(1000.0 - s.secondE.value, 2300.0 - s.secondN.value);
        EXPECT_NEAR(std::remainder(secondAz - s.reduced[0].hz - s.secondOmega.value, 2 * PI_FULL), 0.0, 1e-9);
    }
    // 1030: with an angle above a quarter turn at the station the base is
    // always longer than either sight, so a sight longer than the base is
    // inconsistent: no solution.
    {
        SceneT u;
        u.add(1000.0, 2300.0);
        u.add(1000.0 + 40.0 * std::sin(2.0), 2000.0 + 40.0 * std::cos(2.0));
        u.reduced[1].horizontalDistance = MISSING_VALUE;
        u.reduced[0].horizontalDistance = 330.0;  // the base is 318.7 m
        EXPECT_EQ(u.plan(), SC_NOT_ENOUGH_DATA);
    }
}

TEST(PlanPositionTest, KnownPositionTakesTheMedianOrientationAndKeepsItsValue)
{
    SceneT s = SceneT::threeTargets();
    s.add(1200.0, 1950.0);
    // One direction a gross 0.01 rad off: the median start ignores it, the
    // ordinary adjustment spreads it and marks it.
    s.reduced[3].hz += 0.01;
    s.easting.value = 1000.0;
    s.northing.value = 2000.0;
    ASSERT_EQ(s.plan(), SC_OK);
    EXPECT_EQ(s.easting.value, 1000.0);
    EXPECT_EQ(s.northing.value, 2000.0);
    EXPECT_EQ(s.easting.sd, 0.0);
    EXPECT_EQ(s.northing.sd, 0.0);
    // The weighted mean of the four orientations, each direction weighted by
    // 1 / (7.9e-5^2 + (0.025 / d)^2).
    double weights = 0.0;
    for (int i = 0; i < 4; ++i)
    {
        const double d = s.reduced[i].horizontalDistance;
        const double w = 1.0 / (7.9e-5 * 7.9e-5 + (0.025 / d) * (0.025 / d));
        weights += w;
    }
    const double d3 = s.reduced[3].horizontalDistance;
    const double w3 = 1.0 / (7.9e-5 * 7.9e-5 + (0.025 / d3) * (0.025 / d3));
    EXPECT_NEAR(s.omega.value, 0.3 - 0.01 * w3 / weights, 1e-9);
    EXPECT_EQ(s.directions[3].outlier, 1);
    EXPECT_GT(s.omega.sd, 0.0);
}

TEST(PlanPositionTest, GivenScaleIsKeptAndFreeScaleIsEstimated)
{
    SceneT fixed = SceneT::threeTargets();
    for (auto& r : fixed.reduced)
        r.horizontalDistance *= 1.0001;
    SceneT free = fixed;
    fixed.scale.value = 1.0;
    ASSERT_EQ(fixed.plan(), SC_OK);
    EXPECT_EQ(fixed.scale.value, 1.0);
    EXPECT_EQ(fixed.scale.sd, 0.0);
    ASSERT_EQ(free.plan(), SC_OK);
    EXPECT_NEAR(free.scale.value, 1.0001, 1e-9);
    EXPECT_NEAR(free.easting.value, 1000.0, 1e-6);
}

TEST(PlanPositionTest, ZenithAtZeroOrPiRemovesTheTarget)
{
    for (double v : {0.0, PI})
    {
        SceneT s = SceneT::threeTargets();
        s.add(1200.0, 1950.0);
        for (int i = 0; i < s.count; ++i)
            s.raw[i] = {s.reduced[i].hz, PI_HALF, s.reduced[i].horizontalDistance, 1.5, 1.5, 0, 0.13, 0.0, 0.0};
        s.raw[3].v = v;
        const STATION_CALC_RC rc =
            calcPlanPosition(0, s.raw, s.reduced, s.view(), s.count, s.easting, s.northing, s.omega, s.secondE,
                             s.secondN, s.secondOmega, s.scale, s.directions, s.distances, 0.025, 0);
        ASSERT_EQ(rc, SC_OK);
        EXPECT_EQ(s.reduced[3].hz, MISSING_VALUE);
        EXPECT_EQ(s.directions[3].residual, MISSING_VALUE);
        EXPECT_EQ(s.distances[3].residual, MISSING_VALUE);
        EXPECT_NEAR(s.easting.value, 1000.0, 1e-3);
    }
}

TEST(PlanPositionTest, ModeTwoOnlyReducesAndSetsStartValues)
{
    SceneT s = SceneT::threeTargets();
    for (int i = 0; i < s.count; ++i)
        s.raw[i] = {s.reduced[i].hz, 1.5, 100.0, 1.5, 1.6, 0, 0.13, 10.0, 0.0};
    const STATION_CALC_RC rc =
        calcPlanPosition(0, s.raw, s.reduced, s.view(), s.count, s.easting, s.northing, s.omega, s.secondE,
                         s.secondN, s.secondOmega, s.scale, s.directions, s.distances, 0.025, 2);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(s.omega.value, 0.0);
    EXPECT_EQ(s.scale.value, 1.0);
    EXPECT_EQ(s.easting.value, MISSING_VALUE);
    EXPECT_EQ(s.raw[0].scaleApplied, 1);
    EXPECT_NEAR(s.raw[0].slopeDistance, 100.001, 1e-9);
}

TEST(PlanPositionTest, CountsGeometryAndMissingDataGiveTheirCodes)
{
    {
        SceneT s;
        EXPECT_EQ(s.plan(), SC_NOT_ENOUGH_DATA);
    }
    {
        SceneT s = SceneT::threeTargets();
        s.count = 11;
        EXPECT_EQ(s.plan(), SC_BAD_DATA);
    }
    {
        // Two targets 1e-13 m apart in both axes are the same point; 1e-11 m
        // apart they are told apart.
        SceneT s = SceneT::threeTargets();
        s.targets[1].easting = s.targets[0].easting + 1e-13;
        s.targets[1].northing = s.targets[0].northing + 1e-13;
        EXPECT_EQ(s.plan(), SC_SAME_TARGETS);
        SceneT t = SceneT::threeTargets();
        t.targets[2].easting = t.targets[0].easting + 1e-11;
        t.targets[2].northing = t.targets[0].northing + 1e-11;
        EXPECT_NE(t.plan(), SC_SAME_TARGETS);
    }
    {
        SceneT s = SceneT::threeTargets();
        s.easting.value = 1100.0;
        s.northing.value = 2100.0;
        EXPECT_EQ(s.plan(), SC_TARGET_AT_STATION);
    }
    {
        // Targets without plan coordinates are not "the same point".
        SceneT s = SceneT::threeTargets();
        s.add(MISSING_VALUE, MISSING_VALUE, 50.0);
        s.add(MISSING_VALUE, MISSING_VALUE, 51.0);
        EXPECT_EQ(s.plan(), SC_OK);
        EXPECT_EQ(s.directions[3].residual, MISSING_VALUE);
    }
    {
        // One direction with the position unknown.
        SceneT s = SceneT::threeTargets();
        s.reduced[1].hz = MISSING_VALUE;
        s.reduced[2].hz = MISSING_VALUE;
        EXPECT_EQ(s.plan(), SC_NOT_ENOUGH_DATA);
    }
    {
        // Two directions and no target with both.
        SceneT s = SceneT::threeTargets();
        s.reduced[2].hz = MISSING_VALUE;
        s.reduced[0].horizontalDistance = MISSING_VALUE;
        s.reduced[1].horizontalDistance = MISSING_VALUE;
        EXPECT_EQ(s.plan(), SC_NOT_ENOUGH_DATA);
    }
    {
        // Known position, free orientation, no direction.
        SceneT s = SceneT::threeTargets();
        s.easting.value = 1000.0;
        s.northing.value = 2000.0;
        for (auto& r : s.reduced)
            r.hz = MISSING_VALUE;
        EXPECT_EQ(s.plan(), SC_NOT_ENOUGH_DATA);
    }
}

TEST(PlanPositionTest, TwoTargetsWithTwoDistancesAdjustWithOneRedundancy)
{
    SceneT s;
    s.add(1100.0, 2100.0);
    s.add(900.0, 2150.0);
    s.reduced[0].horizontalDistance += 0.004;
    s.scale.value = 1.0;
    ASSERT_EQ(s.plan(1), SC_OK);  // mode 1 is taken as 0 with two targets
    // r = 1: the redundancy shows in a non-zero deviation.
    EXPECT_GT(s.easting.sd, 0.0);
    EXPECT_NEAR(s.easting.value, 1000.0, 0.01);

    // Gross errors on both distances: more than one marked residual with a
    // poor position is refused.
    SceneT bad;
    bad.add(1100.0, 2100.0);
    bad.add(900.0, 2150.0);
    bad.reduced[0].horizontalDistance += 3.0;
    bad.reduced[1].horizontalDistance -= 3.0;
    bad.reduced[1].hz += 0.02;
    bad.scale.value = 1.0;
    EXPECT_EQ(bad.plan(), SC_BAD_DATA);
    // The refusal is the accuracy limit, reached with the estimates computed.
    int marked = 0;
    for (int i = 0; i < 2; ++i)
        marked += bad.directions[i].outlier + bad.distances[i].outlier;
    EXPECT_GT(marked, 1);
    EXPECT_GT(std::hypot(bad.easting.sd, bad.northing.sd), 50.0 * (0.025 + 0.0001));
}

TEST(PlanPositionTest, RobustPreRunSeedsButFixesNothing)
{
    // A free scale must come out free (with a deviation) even though the
    // robust pre-run leaves its estimate in the caller's record.
    SceneT s = SceneT::threeTargets();
    s.add(1200.0, 1950.0);
    for (int i = 0; i < s.count; ++i)
        s.reduced[i].horizontalDistance *= 1.00005;
    s.reduced[0].horizontalDistance += 0.003;
    s.reduced[2].hz += 2e-5;
    ASSERT_EQ(s.plan(0), SC_OK);
    EXPECT_GT(s.scale.sd, 0.0);
    EXPECT_GT(s.easting.sd, 0.0);
    EXPECT_GT(s.omega.sd, 0.0);
    // And a second call with the same inputs gives the same answer.
    SceneT again = SceneT::threeTargets();
    again.add(1200.0, 1950.0);
    for (int i = 0; i < again.count; ++i)
        again.reduced[i] = s.reduced[i];
    ASSERT_EQ(again.plan(0), SC_OK);
    EXPECT_EQ(again.easting.value, s.easting.value);
    EXPECT_EQ(again.scale.sd, s.scale.sd);
}

TEST(PlanPositionTest, ObservationThatIsNotANumberIsNeverASuccess)
{
    // Callers convert their own missing marker at the border; a value that
    // slipped through as NaN must not come back as a converged station.
    SceneT s = SceneT::threeTargets();
    s.add(1200.0, 1950.0);
    s.reduced[2].horizontalDistance = std::nan("");
    // The correction stays NaN, so the iteration runs to its limit.
    EXPECT_EQ(s.plan(), SC_NO_CONVERGENCE);
}

TEST(PlanPositionTest, RobustModeKeepsAGrossErrorOutOfTheStation)
{
    // Six targets, one direction 0.003 rad off (about 20 of its standard
    // deviations). The ordinary solution spreads the error over the station;
    // the robust one keeps the station near the truth. Both mark it.
    auto scene = [] {
        SceneT s = SceneT::threeTargets();
        s.add(1200.0, 1950.0);
        s.add(930.0, 1880.0);
        s.add(1010.0, 2250.0);
        s.reduced[3].hz += 0.003;
        return s;
    };
    SceneT ordinary = scene();
    SceneT robust = scene();
    ASSERT_EQ(ordinary.plan(0), SC_OK);
    ASSERT_EQ(robust.plan(1), SC_OK);
    const double ordinaryOff = std::hypot(ordinary.easting.value - 1000.0, ordinary.northing.value - 2000.0);
    const double robustOff = std::hypot(robust.easting.value - 1000.0, robust.northing.value - 2000.0);
    EXPECT_GT(ordinaryOff, 0.01);
    EXPECT_LT(robustOff, ordinaryOff / 5.0);
    EXPECT_EQ(ordinary.directions[3].outlier, 1);
    EXPECT_EQ(robust.directions[3].outlier, 1);
    EXPECT_NEAR(robust.directions[3].residual, 0.003, 3e-4);
}

namespace
{

double publishedDmsToRadians(double degrees, double minutes, double seconds)
{
    return (degrees + minutes / 60.0 + seconds / 3600.0) * PI_FULL / 180.0;
}

}  // namespace

// A published three-point resection, reproduced: "Module 7 - Resection",
// Engineering Surveying course notes, Example 1 (p. 13), solved there by
// Collins' point (scribd.com/document/865156707). The notes give Y, X
// coordinates with directions clockwise from X, the same handedness as
// easting, northing here. Known: A (430.659, 143.556), B (172.268, 191.406),
// M (294.678, 553.630); observed at L: angle M-L-A 145d00'00", angle
// B-L-M 130d00'00" (so A-L-B 85d00'00"). Published: L (303.913, 310.678) to
// the millimetre, with the back directions A->L 322d49'23" and B->L
// 47d49'23". The circle readings start at an odd value so the orientation
// is not a round number.
TEST(PlanPositionTest, PublishedThreePointResectionIsReproduced)
{
    const double zero = publishedDmsToRadians(17, 23, 41.0);
    const TargetCoordT a{430.659, 143.556, 0.0};
    const TargetCoordT b{172.268, 191.406, 0.0};
    const TargetCoordT m{294.678, 553.630, 0.0};
    const double hzA = zero;
    const double hzB = zero + publishedDmsToRadians(85, 0, 0.0);
    const double hzM = hzB + publishedDmsToRadians(130, 0, 0.0);
    ASSERT_NEAR(std::fmod(hzA + 2 * PI_FULL - hzM, 2 * PI_FULL), publishedDmsToRadians(145, 0, 0.0), 1e-12);
    const double tolerance = 1e-3;  // the notes' own two half-solutions differ by 1 mm

    // Each order of the three targets through the closed form.
    const struct
    {
        double hz1;
        TargetCoordT t1;
        double hz2;
        TargetCoordT t2;
        double hz3;
        TargetCoordT t3;
    } orders[] = {{hzA, a, hzB, b, hzM, m}, {hzB, b, hzM, m, hzA, a}, {hzM, m, hzA, a, hzB, b}, {hzA, a, hzM, m, hzB, b}};
    for (const auto& o : orders)
    {
        double e = 0.0;
        double n = 0.0;
        ASSERT_EQ(resectThreeDirections(o.hz1, o.t1, o.hz2, o.t2, o.hz3, o.t3, e, n), 1);
        EXPECT_NEAR(e, 303.913, tolerance);
        EXPECT_NEAR(n, 310.678, tolerance);
    }

    // The adjustment, from directions alone.
    SceneT s;
    const TargetCoordT known[] = {a, b, m};
    const double readings[] = {hzA, hzB, hzM};
    for (int i = 0; i < 3; ++i)
    {
        s.targets[i] = {known[i].easting, known[i].northing, MISSING_VALUE, {'T'}, 7};
        s.reduced[i] = {readings[i], MISSING_VALUE, MISSING_VALUE};
    }
    s.count = 3;
    ASSERT_EQ(s.plan(0), SC_OK);
    expectStation(s, 303.913, 310.678, tolerance);
    // Circle zero = direction L->A less its reading; the notes give A->L.
    const double publishedLtoA = publishedDmsToRadians(322 - 180, 49, 23.0);
    EXPECT_NEAR(s.omega.value, publishedLtoA - zero, publishedDmsToRadians(0, 0, 1.0));
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(s.directions[i].residual, 0.0, 1e-9);
}
