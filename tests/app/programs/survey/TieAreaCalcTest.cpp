// The computations of the tie distance and the area programs: the tie
// between two points with its grade text in the three grade units, the
// same-point and due-west cases, which points may be tied, polygonal and
// radial chaining and the stored record; plan and plane areas, perimeters
// and volumes with the point limits, the plane's refusals and the 3D sign
// on a plane whose gradients sum to 1.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include "SurveyFixture.h"
#include "app/framework/StatusSettingsC.h"
#include "app/programs/survey/AreaCalcC.h"
#include "app/programs/survey/MlnCalcC.h"
#include "app/storage/FSTieDistanceResultC.h"

namespace
{
using namespace survey;

constexpr double TIEAREA_PI = 3.14159265358979323846;

bool tieAreaInvalid(double value)
{
    return !(value < INVALID_DOUBLE);
}

class TieCalcTest : public SurveyFixture
{
protected:
    void SetUp() override
    {
        SurveyFixture::SetUp();
        // The height-reduction and projection ppm.
        m_observation->values[523] = 0.0;
        m_observation->values[524] = 0.0;
    }
    static std::string narrowOf(const FixStringT& text) { return narrow(text); }
    static std::string grade(double horizontal, double heightDifference, short unit)
    {
        EXPECT_EQ(devSetStatus(300, unit), 0);
        FixStringT text;
        MlnCalcC::formatTieDistanceGrade(horizontal, heightDifference, text);
        return narrow(text);
    }
    MlnCalcC calc;
};

TEST_F(TieCalcTest, ATieDueNorthGivesItsDistancesAndGradeInEveryUnit)
{
    ASSERT_TRUE(calc.setPoint(1, wide("A"), 100.0, 200.0, 10.0, false, -1, 0));
    ASSERT_TRUE(calc.setPoint(2, wide("B"), 100.0, 300.0, 12.0, false, -1, 0));
    ASSERT_TRUE(calc.compute());
    EXPECT_NEAR(calc.getAzimuth(), 0.0, 1e-12);
    EXPECT_NEAR(calc.getHorizontalDistance(), 100.0, 1e-9);
    EXPECT_NEAR(calc.getReducedHorizontalDistance(), 100.0, 1e-9);
    EXPECT_NEAR(calc.getSlopeDistance(), std::sqrt(10004.0), 1e-9);
    EXPECT_NEAR(calc.getHeightDifference(), 2.0, 1e-9);
    EXPECT_EQ(grade(100.0, 2.0, 0), "0.0200");
    EXPECT_EQ(grade(100.0, 2.0, 1), "2.0000");
    EXPECT_EQ(grade(100.0, 2.0, 2), "50.0000");
    // No horizontal distance, or a unit the instrument does not know.
    EXPECT_EQ(grade(0.0, 2.0, 0), "----");
    EXPECT_EQ(grade(100.0, 2.0, 3), "----");
    // A level tie in one-in-n reads 0.
    EXPECT_EQ(grade(100.0, 0.0, 2), "0.0000");

    // The reduction of height and projection (ppm) shortens or lengthens
    // the reduced distance only.
    m_observation->values[523] = 30.0;
    m_observation->values[524] = -10.0;
    ASSERT_TRUE(calc.compute());
    EXPECT_NEAR(calc.getReducedHorizontalDistance(), 100.002, 1e-9);
    EXPECT_NEAR(calc.getHorizontalDistance(), 100.0, 1e-9);
}

TEST_F(TieCalcTest, DueWestIsThreeHalvesPiAndTwoPointsWithinThreeMillimetresAreOne)
{
    struct RowT
    {
        double e2, n2, h2;
        double azimuth, horizontal, heightDifference;
    };
    const RowT rows[] = {
        {50.0, 200.0, 10.0, 1.5 * TIEAREA_PI, 50.0, 0.0},
        {100.002, 200.002, 10.001, 0.0, 0.0, 0.0},
        {150.0, 150.0, 9.0, 0.75 * TIEAREA_PI, std::sqrt(5000.0), -1.0},
    };
    for (const RowT& row : rows)
    {
        MlnCalcC tie;
        tie.setPoint(1, wide("A"), 100.0, 200.0, 10.0, false, -1, 0);
        tie.setPoint(2, wide("B"), row.e2, row.n2, row.h2, false, -1, 0);
        EXPECT_TRUE(tie.compute());
        EXPECT_NEAR(tie.getAzimuth(), row.azimuth, 1e-12) << row.e2;
        EXPECT_NEAR(tie.getHorizontalDistance(), row.horizontal, 1e-9) << row.e2;
        EXPECT_NEAR(tie.getHeightDifference(), row.heightDifference, 1e-9) << row.e2;
    }
    // The same point: every result 0, the grade without value.
    MlnCalcC same;
    same.setPoint(1, wide("A"), 100.0, 200.0, 10.0, false, -1, 0);
    same.setPoint(2, wide("B"), 100.002, 200.002, 10.001, false, -1, 0);
    ASSERT_TRUE(same.compute());
    EXPECT_EQ(same.getSlopeDistance(), 0.0);
    EXPECT_EQ(same.getReducedHorizontalDistance(), 0.0);
    EXPECT_EQ(grade(same.getHorizontalDistance(), same.getHeightDifference(), 0), "----");
}

TEST_F(TieCalcTest, RelativePointsTieOnlyFromTheSameStationAndNeverWithAbsoluteOnes)
{
    struct RowT
    {
        bool firstRelative;
        std::int32_t firstStation;
        bool secondRelative;
        std::int32_t secondStation;
        bool tied;
    };
    const RowT rows[] = {
        {true, 7, true, 7, true},    // both relative to station A
        {true, 7, true, 8, false},   // A and B
        {true, 7, false, -1, false}, // relative and absolute
        {false, -1, true, 7, false},
        {false, -1, false, -1, true},
    };
    for (const RowT& row : rows)
    {
        MlnCalcC tie;
        EXPECT_TRUE(tie.setPoint(1, wide("1"), 10.0, 20.0, 1.0, row.firstRelative, row.firstStation,
                                 row.firstRelative ? 2 : 0));
        EXPECT_EQ(tie.setPoint(2, wide("2"), 30.0, 40.0, 2.0, row.secondRelative, row.secondStation,
                               row.secondRelative ? 2 : 0),
                  row.tied)
            << row.firstStation << " " << row.secondStation;
        // A refused point leaves the second point's id and coordinates.
        EXPECT_EQ(narrowOf(tie.getSecondPointId()), row.tied ? "2" : "");
    }
    // A relative first point without a station is not usable; nor is a
    // point without id or coordinate; which 3 stores nothing.
    MlnCalcC tie;
    EXPECT_FALSE(tie.setPoint(1, wide("1"), 10.0, 20.0, 1.0, true, -1, 0));
    EXPECT_FALSE(tie.setPoint(1, wide(""), 10.0, 20.0, 1.0, false, -1, 0));
    EXPECT_FALSE(tie.setPoint(1, wide("1"), INVALID_DOUBLE, 20.0, 1.0, false, -1, 0));
    EXPECT_FALSE(tie.setPoint(3, wide("1"), 10.0, 20.0, 1.0, false, -1, 0));
}

TEST_F(TieCalcTest, PolygonalChainsFromTheEndPointAndRadialFromTheSameStart)
{
    for (std::int32_t mode : {MlnCalcC::MODE_POLYGONAL, MlnCalcC::MODE_RADIAL})
    {
        MlnCalcC tie;
        tie.setMode(mode);
        tie.setPoint(1, wide("1"), 0.0, 0.0, 0.0, false, -1, 0);
        tie.setPoint(2, wide("2"), 10.0, 0.0, 0.0, false, -1, 0);
        ASSERT_TRUE(tie.compute());
        tie.nextPair();
        EXPECT_EQ(narrowOf(tie.getFirstPointId()), mode == MlnCalcC::MODE_POLYGONAL ? "2" : "1");
        EXPECT_EQ(tie.getFirstPoint().easting, mode == MlnCalcC::MODE_POLYGONAL ? 10.0 : 0.0);
        // The end point's id stays for the next id to follow it; its
        // coordinates and the results are gone.
        EXPECT_EQ(narrowOf(tie.getSecondPointId()), "2");
        EXPECT_TRUE(tieAreaInvalid(tie.getSecondPoint().easting));
        EXPECT_TRUE(tieAreaInvalid(tie.getAzimuth()));
        EXPECT_FALSE(tie.compute());
    }
    // Without a method nothing moves.
    MlnCalcC none;
    none.setPoint(1, wide("1"), 0.0, 0.0, 0.0, false, -1, 0);
    none.setPoint(2, wide("2"), 10.0, 0.0, 0.0, false, -1, 0);
    none.nextPair();
    EXPECT_EQ(none.getSecondPoint().easting, 10.0);
}

TEST_F(TieCalcTest, TheStoredRecordHoldsTheTieAndTheBoxFollowsTheStore)
{
    calc.setPoint(1, wide("P1"), 100.0, 200.0, 10.0, false, -1, 0);
    calc.setPoint(2, wide("P2"), 100.0, 300.0, 12.0, false, -1, 0);
    ASSERT_TRUE(calc.compute());
    std::vector<int> shown = boxesOf([&] { EXPECT_TRUE(calc.storeResult()); });
    EXPECT_EQ(shown, std::vector<int>{4770});
    std::vector<RecordingRowT> ties;
    for (const RecordingRowT& row : rows())
        if (row.type == FS_ITEM_TIE_DISTANCE_RESULT)
            ties.push_back(row);
    ASSERT_EQ(ties.size(), 1u);
    FSTieDistanceResultC record;
    ASSERT_TRUE(record.load(refOf(ties[0])));
    EXPECT_STREQ(record.getFromPointId(), "P1");
    EXPECT_STREQ(record.getToPointId(), "P2");
    EXPECT_EQ(record.getAppId(), 108);
    EXPECT_STREQ(record.getJobName(), "SITE");
    EXPECT_NEAR(record.getSlopeDistance(), std::sqrt(10004.0), 1e-9);
    EXPECT_NEAR(record.getHorizontalDistance(), 100.0, 1e-9);
    EXPECT_NEAR(record.getHeightDifference(), 2.0, 1e-9);
    EXPECT_NEAR(record.getAzimuth(), 0.0, 1e-12);

    // A full memory: the memory box, no stored box, nothing written.
    FSStorageC::getInstance()->setMemoryFull(true);
    shown = boxesOf([&] { EXPECT_FALSE(calc.storeResult()); });
    FSStorageC::getInstance()->setMemoryFull(false);
    EXPECT_EQ(shown, std::vector<int>{6700});
    std::size_t after = 0;
    for (const RecordingRowT& row : rows())
        after += row.type == FS_ITEM_TIE_DISTANCE_RESULT ? 1 : 0;
    EXPECT_EQ(after, 1u);
}

// Plan positions east, north.
struct AreaPlanT
{
    double e, n;
};

AreaCalcC& tieAreaFill(AreaCalcC& calc, std::initializer_list<AreaPlanT> points)
{
    for (const AreaPlanT& p : points)
        EXPECT_TRUE(calc.addPoint(p.e, p.n, 0.0));
    return calc;
}

TEST(AreaCalcTest, ShoelaceAreaSignedByTurnAndPerimeterClosed)
{
    AreaCalcC clockwise;
    tieAreaFill(clockwise, {{0, 0}, {0, 10}, {10, 10}, {10, 0}});
    EXPECT_DOUBLE_EQ(clockwise.getArea(), 100.0);
    EXPECT_DOUBLE_EQ(clockwise.getPerimeter(), 40.0);
    AreaCalcC counter;
    tieAreaFill(counter, {{10, 0}, {10, 10}, {0, 10}, {0, 0}});
    EXPECT_DOUBLE_EQ(counter.getArea(), -100.0);
    EXPECT_DOUBLE_EQ(counter.getPerimeter(), 40.0);
    // Three points on one line.
    AreaCalcC line;
    tieAreaFill(line, {{0, 0}, {5, 5}, {10, 10}});
    EXPECT_DOUBLE_EQ(line.getArea(), 0.0);

    // Fewer than 3 points: nothing, not even the perimeter of two.
    AreaCalcC two;
    tieAreaFill(two, {{0, 0}, {0, 10}});
    two.setHeightDifference(2.0);
    EXPECT_TRUE(tieAreaInvalid(two.getArea()));
    EXPECT_TRUE(tieAreaInvalid(two.getPerimeter()));
    EXPECT_TRUE(tieAreaInvalid(two.getVolume()));

    // Volume: magnitude of height difference times area.
    counter.setHeightDifference(-2.0);
    EXPECT_DOUBLE_EQ(counter.getVolume(), 200.0);
    // A new height difference needs no recomputation.
    counter.setHeightDifference(2.5);
    EXPECT_DOUBLE_EQ(counter.getVolume(), 250.0);
    EXPECT_TRUE(tieAreaInvalid(counter.getVolume3D()));
}

TEST(AreaCalcTest, FiftyPointsAtMostAndAnInvalidPointLeavesItsSlotToTheNext)
{
    AreaCalcC calc;
    const std::uint16_t* count = calc.getPointCountRef();
    const CoordPointC* table = calc.getPoints();
    EXPECT_FALSE(calc.addPoint(INVALID_DOUBLE, 5.0, 1.0));
    EXPECT_FALSE(calc.addPoint(5.0, INVALID_DOUBLE, 1.0));
    EXPECT_EQ(*count, 0);
    EXPECT_TRUE(calc.addPoint(1.0, 2.0, INVALID_DOUBLE)); // the height is not needed
    EXPECT_EQ(table[0].getEast(), 1.0);
    for (int i = 1; i < 50; ++i)
        ASSERT_TRUE(calc.addPoint(i, i * i, 0.0));
    EXPECT_TRUE(calc.isFull());
    const double area = calc.getArea();
    EXPECT_FALSE(calc.addPoint(100.0, 100.0, 0.0));
    EXPECT_EQ(calc.getPointCount(), 50);
    EXPECT_EQ(calc.getArea(), area);
    // The table and the count stay where the polygon view reads them.
    EXPECT_EQ(calc.getPoints(), table);
    EXPECT_EQ(calc.getPointCountRef(), count);

    EXPECT_TRUE(calc.removeLastPoint());
    EXPECT_EQ(*count, 49);
    EXPECT_TRUE(tieAreaInvalid(table[49].getEast()));
    EXPECT_NE(calc.getArea(), area);
}

TEST(AreaCalcTest, ClearWithoutPointsKeepsHeightsAndPlaneAndHeightsGiveTheDifference)
{
    AreaCalcC calc;
    calc.setHeightDifference(3.0);
    ASSERT_TRUE(calc.getPlane().addPoint(0, 0, 0));
    EXPECT_FALSE(calc.clear());
    EXPECT_EQ(calc.getHeightDifference(), 3.0);
    EXPECT_EQ(calc.getPlane().getPointCount(), 1);

    // The second height while the first is missing leaves the difference.
    calc.setSecondHeight(10.5);
    EXPECT_EQ(calc.getHeightDifference(), 3.0);
    calc.setFirstHeight(12.0);
    calc.setSecondHeight(10.5);
    EXPECT_DOUBLE_EQ(calc.getHeightDifference(), 1.5);

    tieAreaFill(calc, {{0, 0}, {0, 10}, {10, 10}});
    EXPECT_TRUE(calc.clear());
    EXPECT_EQ(calc.getPointCount(), 0);
    EXPECT_TRUE(tieAreaInvalid(calc.getHeightDifference()));
    EXPECT_EQ(calc.getPlane().getPointCount(), 0);
    EXPECT_TRUE(tieAreaInvalid(calc.getArea()));
}

struct AreaPlaneRowT
{
    const char* name;
    double plane[3][3]; // east, north, height
    std::initializer_list<AreaPlanT> polygon;
    bool valid;
    double area3D;
    double perimeter3D;
};

TEST(AreaCalcTest, PlaneAreasAndTheirRefusals)
{
    const double level = 40.0;
    const AreaPlaneRowT rows[] = {
        {"north slope 0.5", {{0, 0, 0}, {10, 0, 0}, {0, 10, 5}}, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true,
         100.0 * std::sqrt(1.25), 20.0 + 2.0 * std::sqrt(125.0)},
        // The gradients sum to 1 (east 1, north 0) on a non-convex polygon:
        // the plan area 60 times sqrt(2).
        {"gradients summing to 1", {{0, 0, 0}, {10, 0, 10}, {0, 10, 0}},
         {{0, 0}, {10, 0}, {10, 10}, {5, 2}, {0, 10}}, true, 60.0 * std::sqrt(2.0), -1.0},
        {"level", {{0, 0, 7}, {10, 0, 7}, {0, 10, 7}}, {{0, 0}, {0, 10}, {10, 10}, {10, 0}}, true, 100.0, level},
        // uE below 1 mm and vE below 0.5 m: one line in plan.
        {"collinear", {{0, 0, 0}, {0, 10, 0}, {0.3, 20, 5}}, {{0, 0}, {0, 10}, {10, 10}}, false, 0, 0},
        // Two points over each other: a vertical plane.
        {"vertical", {{0, 0, 0}, {0, 0, 5}, {10, 10, 0}}, {{0, 0}, {0, 10}, {10, 10}}, false, 0, 0},
    };
    for (const AreaPlaneRowT& row : rows)
    {
        AreaCalcC calc;
        for (const AreaPlanT& p : row.polygon)
            calc.addPoint(p.e, p.n, 99.0); // measured heights play no part
        for (const auto& p : row.plane)
            EXPECT_TRUE(calc.getPlane().addPoint(p[0], p[1], p[2])) << row.name;
        calc.invalidate();
        EXPECT_EQ(calc.getPlane().isValid(), row.valid) << row.name;
        EXPECT_EQ(calc.getPlane().getPointCount(), 3) << row.name;
        if (!row.valid)
        {
            EXPECT_TRUE(tieAreaInvalid(calc.getArea3D())) << row.name;
            EXPECT_TRUE(tieAreaInvalid(calc.getPerimeter3D())) << row.name;
            EXPECT_TRUE(tieAreaInvalid(calc.getVolume3D())) << row.name;
            continue;
        }
        EXPECT_NEAR(calc.getArea3D(), row.area3D, 1e-9) << row.name;
        if (row.perimeter3D > 0)
            EXPECT_NEAR(calc.getPerimeter3D(), row.perimeter3D, 1e-9) << row.name;
    }
    // The reference is the least easting, a tie keeping the lower index.
    AreaPlaneC plane;
    plane.addPoint(0, 0, 0);
    plane.addPoint(10, 0, 0);
    plane.addPoint(0, 10, 5);
    EXPECT_EQ(plane.getReferenceIndex(), 0);
    EXPECT_NEAR(plane.getEastGradient(), 0.0, 1e-12);
    EXPECT_NEAR(plane.getNorthGradient(), 0.5, 1e-12);
    EXPECT_FALSE(plane.addPoint(1, 1, 1));
    // A point without height is not counted.
    AreaPlaneC partial;
    EXPECT_FALSE(partial.addPoint(1, 1, INVALID_DOUBLE));
    EXPECT_EQ(partial.getPointCount(), 0);
}

TEST(AreaCalcTest, TheFaultVectorOfTheSignedFanGivesTheTrueArea)
{
    // Summing cE + cN + cH gives 0 on this plane, which subtracted every
    // triangle (127.28 m2); the plan turn of each triangle gives 84.85.
    AreaCalcC calc;
    tieAreaFill(calc, {{0, 0}, {10, 0}, {10, 10}, {5, 2}, {0, 10}});
    calc.getPlane().addPoint(0, 0, 0);
    calc.getPlane().addPoint(10, 0, 10);
    calc.getPlane().addPoint(0, 10, 0);
    calc.invalidate();
    EXPECT_NEAR(calc.getArea3D(), 84.85, 0.005);
    EXPECT_NEAR(calc.getArea3D(), std::fabs(calc.getArea()) * std::sqrt(2.0), 1e-9);
}
// Random non-convex polygons (star-shaped: angles in order, radii at
// random) on random inclined planes, a third of them with gradients summing
// to 1, written with AreaCalcC's results for the independent check
// (tests/app/programs/survey/python/check_areas.py). Without
// ORLA_AREA_SWEEP_OUT nothing is written.
TEST(AreaCalcTest, SweepForTheIndependentCheck)
{
    const char* out = std::getenv("ORLA_AREA_SWEEP_OUT");
    if (out == nullptr || *out == 0)
        GTEST_SKIP() << "ORLA_AREA_SWEEP_OUT not set";
    std::filesystem::create_directories(out);
    std::ofstream file(std::filesystem::path(out) / "area_sweep.txt");
    file.precision(17);
    std::mt19937 random(52);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int c = 0; c < 300; ++c)
    {
        const int n = 3 + static_cast<int>(unit(random) * 48.0) % 48;
        AreaCalcC calc;
        const double cx = 1000.0 * unit(random);
        const double cy = 1000.0 * unit(random);
        const bool clockwise = unit(random) < 0.5;
        file << n;
        for (int i = 0; i < n; ++i)
        {
            const double a = (clockwise ? -1.0 : 1.0) * 2.0 * TIEAREA_PI * (i + 0.2 + 0.6 * unit(random)) / n;
            const double r = 5.0 + 95.0 * unit(random);
            const double e = cx + r * std::sin(a);
            const double north = cy + r * std::cos(a);
            ASSERT_TRUE(calc.addPoint(e, north, 0.0));
            file << " " << e << " " << north;
        }
        // The plane: three points well apart on gradients chosen at random.
        const double gE = 2.0 * unit(random) - 1.0;
        const double gN = c % 3 == 0 ? 1.0 - gE : 2.0 * unit(random) - 1.0;
        const double h0 = 100.0 * unit(random);
        const double corners[3][2] = {{cx - 200.0, cy - 150.0}, {cx + 180.0, cy - 120.0}, {cx - 30.0, cy + 210.0}};
        for (const auto& corner : corners)
        {
            const double h = h0 + gE * (corner[0] - cx) + gN * (corner[1] - cy);
            EXPECT_TRUE(calc.getPlane().addPoint(corner[0], corner[1], h));
            file << " " << corner[0] << " " << corner[1] << " " << h;
        }
        calc.invalidate();
        ASSERT_TRUE(calc.getPlane().isValid());
        file << " " << calc.getArea() << " " << calc.getPerimeter() << " " << calc.getArea3D() << " "
             << calc.getPerimeter3D() << "\n";
    }
}
} // namespace
