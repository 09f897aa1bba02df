// The plane method's computation: the foot of the perpendicular and its
// distance, the dominant axis and its ties, the degenerate-plane limit, the
// identical-points test, and the sweep the independent check recomputes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <random>

#include "app/programs/height/OcnPlaneOffsetDataC.h"
#include "platform/CoreTypes.h"

namespace
{
struct PlanePointT
{
    double e, n, h;
};

void planeSet(OcnPlaneOffsetDataC& data, const PlanePointT (&points)[4])
{
    for (int i = 0; i < 4; ++i)
        data.setInputPoint(i + 1, points[i].e, points[i].n, points[i].h, 1);
}

enum PlaneAxisT
{
    AXIS_N,
    AXIS_E,
    AXIS_H,
};

struct PlaneCaseT
{
    const char* name;
    PlanePointT points[4];
    bool computes;
    double w;
    PlaneAxisT axis;
    PlanePointT foot;
    double distance;
};

const PlaneCaseT PLANE_CASES[] = {
    {"floor, point above", {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {3, 4, 5}}, true, 1e6, AXIS_H, {3, 4, 0}, 5.0},
    {"floor, point below", {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {3, 4, -5}}, true, 1e6, AXIS_H, {3, 4, 0}, 5.0},
    {"collinear", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 4, 5}}, false, 0.0, AXIS_N, {0, 0, 0}, 0.0},
    {"triangle 0.4 refused", {{0, 0, 0}, {0.4, 0, 0}, {0, 0.4, 0}, {3, 4, 5}}, false, 0.004096, AXIS_H, {0, 0, 0},
     0.0},
    {"triangle 0.5 accepted", {{0, 0, 0}, {0.5, 0, 0}, {0, 0.5, 0}, {3, 4, 5}}, true, 0.015625, AXIS_H, {3, 4, 0},
     5.0},
    // A wall running east-west: its normal along northing.
    {"wall east-west", {{0, 5, 0}, {10, 5, 0}, {0, 5, 3}, {4, 2, 1}}, true, -27000.0, AXIS_N, {4, 5, 1}, 3.0},
    // A wall running north-south: its normal along easting.
    {"wall north-south", {{5, 0, 0}, {5, 10, 0}, {5, 0, 3}, {1, 4, 2}}, true, -27000.0, AXIS_E, {5, 4, 2}, 4.0},
    // n = (1, 1, 1)·c: the tie goes to northing.
    {"equal components", {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 1}}, true, -std::sqrt(3.0), AXIS_N,
     {1.0 / 3.0, 1.0 / 3.0, 1.0 / 3.0}, 2.0 / std::sqrt(3.0)},
};

class PlaneOffsetCalc : public ::testing::TestWithParam<PlaneCaseT>
{};

TEST_P(PlaneOffsetCalc, FootDistanceAxisAndLimit)
{
    const PlaneCaseT& c = GetParam();
    OcnPlaneOffsetDataC data;
    planeSet(data, c.points);
    data.getResult().setHeight(-7.0);
    ASSERT_EQ(data.compute(), c.computes) << c.name;
    EXPECT_NEAR(data.getLastTest(), c.w, 1e-9 * std::max(1.0, std::fabs(c.w))) << c.name;
    const CoordPointC& axis = data.getAxis();
    EXPECT_EQ(axis.getNorth(), c.axis == AXIS_N ? 1.0 : 0.0) << c.name;
    EXPECT_EQ(axis.getEast(), c.axis == AXIS_E ? 1.0 : 0.0) << c.name;
    EXPECT_EQ(axis.getHeight(), c.axis == AXIS_H ? 1.0 : 0.0) << c.name;
    if (!c.computes)
    {
        // No plane: no plan position, the height left as it was.
        EXPECT_FALSE(isValidDouble(data.getResult().getEast())) << c.name;
        EXPECT_FALSE(isValidDouble(data.getResult().getNorth())) << c.name;
        EXPECT_EQ(data.getResult().getHeight(), -7.0) << c.name;
        return;
    }
    EXPECT_NEAR(data.getResult().getEast(), c.foot.e, 1e-12) << c.name;
    EXPECT_NEAR(data.getResult().getNorth(), c.foot.n, 1e-12) << c.name;
    EXPECT_NEAR(data.getResult().getHeight(), c.foot.h, 1e-12) << c.name;
    EXPECT_NEAR(data.getDistance(), c.distance, 1e-12) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, PlaneOffsetCalc, ::testing::ValuesIn(PLANE_CASES));

TEST(PlaneOffsetCalcChecks, APointWithoutHeightComputesNothing)
{
    OcnPlaneOffsetDataC data;
    planeSet(data, {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {3, 4, 5}});
    data.setInputPoint(3, 0.0, 10.0, INVALID_DOUBLE, 1);
    EXPECT_FALSE(data.compute());
    EXPECT_FALSE(isValidDouble(data.getResult().getEast()));
    EXPECT_FALSE(data.setInputPoint(5, 1.0, 2.0, 3.0, 1));
    EXPECT_FALSE(data.setInputPoint(0, 1.0, 2.0, 3.0, 1));
}

TEST(PlaneOffsetCalcChecks, IdenticalOnlyWhenEveryPairIsWithinAMillimetre)
{
    struct IdenticalCaseT
    {
        PlanePointT points[4];
        bool identical;
    };
    const IdenticalCaseT cases[] = {
        {{{1, 2, 3}, {1.0005, 2, 3}, {1, 1.9995, 3}, {1, 2, 3.0005}}, true},
        // Points 1 and 2 equal, 3 and 4 elsewhere: no, and no plane either.
        {{{1, 2, 3}, {1, 2, 3}, {5, 2, 3}, {1, 9, 3}}, false},
        // The last pair (3, 4) apart by a little more than a millimetre.
        {{{1, 2, 3}, {1, 2, 3}, {1, 2, 3}, {1, 2, 3.0011}}, false},
    };
    for (const IdenticalCaseT& c : cases)
    {
        OcnPlaneOffsetDataC data;
        planeSet(data, c.points);
        EXPECT_EQ(data.areAllPointsIdentical(), c.identical) << c.points[3].h;
    }
    OcnPlaneOffsetDataC plane;
    planeSet(plane, cases[1].points);
    EXPECT_FALSE(plane.compute());
}

// Random planes and points for the independent check (standard library
// Python): the inputs and what compute gave, one case a line.
TEST(PlaneOffsetCalcChecks, SweepForThePlaneCheck)
{
    const char* path = std::getenv("ORLA_PLANE_OUT");
    if (path == nullptr)
        GTEST_SKIP() << "ORLA_PLANE_OUT not set";
    std::ofstream out(path);
    out.precision(17);
    std::mt19937 random(95);
    std::uniform_real_distribution<double> coordinate(-500.0, 500.0);
    std::uniform_real_distribution<double> near(-20.0, 20.0);
    for (int i = 0; i < 500; ++i)
    {
        OcnPlaneOffsetDataC data;
        const PlanePointT base{1000.0 + coordinate(random), 2000.0 + coordinate(random), 100.0 + near(random)};
        PlanePointT points[4];
        points[0] = base;
        // Some planes are nearly degenerate: their points close together.
        const double spread = (i % 10) == 0 ? 0.003 : (i % 10) == 1 ? 0.02 : 1.0;
        for (int k = 1; k < 4; ++k)
            points[k] = {base.e + spread * near(random), base.n + spread * near(random),
                         base.h + spread * near(random)};
        planeSet(data, points);
        const bool computed = data.compute();
        out << (computed ? 1 : 0);
        for (const PlanePointT& p : points)
            out << ' ' << p.e << ' ' << p.n << ' ' << p.h;
        out << ' ' << data.getLastTest();
        if (computed)
            out << ' ' << data.getResult().getEast() << ' ' << data.getResult().getNorth() << ' '
                << data.getResult().getHeight() << ' ' << data.getDistance();
        out << '\n';
    }
}
} // namespace
