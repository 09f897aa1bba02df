// The centre and radius of a cylinder from its tangents and one distance:
// synthetic cylinders seen from a station in both faces, across north, with
// an added distance, and the cases without a result; the sweep the
// independent check recomputes (reference_cylinder.py).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <numbers>
#include <vector>

#include "app/programs/height/CylinderOffsetCalcC.h"
#include "platform/CoreTypes.h"

namespace
{
constexpr double CALCTEST_PI = std::numbers::pi;

struct CylinderT
{
    double stationE, stationN, stationH, instrumentH;
    double centreE, centreN, radius;
    double aimH;     // height aimed at on the front
    double added;    // the front lies this far beyond the measured point
    bool faceTwo;
};

struct ReadingsT
{
    double left, right, centreHz, v, slope;
};

double wrap(double a)
{
    a = std::fmod(a, 2.0 * CALCTEST_PI);
    return a < 0.0 ? a + 2.0 * CALCTEST_PI : a;
}

// What the instrument reads at the cylinder, from plain geometry.
ReadingsT readingsOf(const CylinderT& c)
{
    const double de = c.centreE - c.stationE;
    const double dn = c.centreN - c.stationN;
    const double d = std::hypot(de, dn);
    const double azimuth = std::atan2(de, dn);
    const double half = std::asin(c.radius / d);
    const double horizontal = d - c.radius - c.added;
    const double rise = c.aimH - (c.stationH + c.instrumentH);
    const double elevation = std::atan2(rise, horizontal);
    ReadingsT r{};
    r.left = wrap(azimuth - half);
    r.right = wrap(azimuth + half);
    r.slope = std::hypot(horizontal, rise);
    r.v = c.faceTwo ? 1.5 * CALCTEST_PI + elevation : 0.5 * CALCTEST_PI - elevation;
    r.centreHz = wrap(c.faceTwo ? azimuth + CALCTEST_PI : azimuth);
    return r;
}

bool compute(const CylinderT& c, const ReadingsT& r, CylinderOffsetCalcC& calc)
{
    CylinderMeasDataC m;
    m.m_leftHz = r.left;
    m.m_rightHz = r.right;
    m.m_centreHz = r.centreHz;
    m.m_v = r.v;
    m.m_slopeDistance = r.slope;
    m.m_addedDistance = c.added;
    EXPECT_TRUE(calc.setMeasurement(m));
    EXPECT_TRUE(calc.setStation(OSTCoordPointC(c.stationE, c.stationN, c.stationH, c.instrumentH)));
    return calc.computeCylinderCenter();
}

std::vector<CylinderT> sweep()
{
    std::vector<CylinderT> out = {
        // North of the station, straight ahead.
        {1000.0, 2000.0, 100.0, 1.5, 1000.0, 2050.0, 0.4, 101.0, 0.0, false},
        {1000.0, 2000.0, 100.0, 1.5, 1000.0, 2050.0, 0.4, 101.0, 0.0, true},
        // Just west of north: the tangents lie on both sides of north.
        {500.0, 800.0, 12.0, 1.6, 499.9, 830.0, 1.2, 10.0, 0.0, false},
        {500.0, 800.0, 12.0, 1.6, 499.9, 830.0, 1.2, 10.0, 0.0, true},
        // A large tank near, a thin pole far, a prism short of the front.
        {0.0, 0.0, 0.0, 1.7, -8.0, -6.0, 4.5, 2.0, 0.0, false},
        {0.0, 0.0, 0.0, 1.7, 300.0, -120.0, 0.05, -3.0, 0.0, true},
        {0.0, 0.0, 0.0, 1.7, 20.0, 10.0, 0.8, 1.0, 0.12, false},
    };
    // A ring of cylinders around the station in both faces.
    for (int i = 0; i < 24; ++i)
    {
        const double azimuth = i * CALCTEST_PI / 12.0 + 0.01;
        const double d = 5.0 + 17.0 * i;
        out.push_back({2000.0, 3000.0, 50.0, 1.45, 2000.0 + d * std::sin(azimuth), 3000.0 + d * std::cos(azimuth),
                       0.1 + 0.07 * i, 52.0 - 0.3 * i, 0.0, i % 2 == 1});
    }
    return out;
}

TEST(CylinderOffsetCalc, SyntheticCylindersGiveTheirCentreAndRadiusInBothFaces)
{
    for (const CylinderT& c : sweep())
    {
        SCOPED_TRACE(c.centreE);
        SCOPED_TRACE(c.faceTwo);
        CylinderOffsetCalcC calc;
        const ReadingsT r = readingsOf(c);
        ASSERT_TRUE(compute(c, r, calc));
        EXPECT_NEAR(calc.getCentre().getEasting(), c.centreE, 1e-9);
        EXPECT_NEAR(calc.getCentre().getNorthing(), c.centreN, 1e-9);
        EXPECT_NEAR(calc.getCentre().getHeight(), c.aimH, 1e-9);
        EXPECT_NEAR(calc.getRadius(), c.radius, 1e-9);
        EXPECT_EQ(calc.getCentre().getInstrumentHeight(), INVALID_DOUBLE);
    }
}

TEST(CylinderOffsetCalc, TheSameAimInFaceTwoGivesTheSameCentre)
{
    CylinderT c{1000.0, 2000.0, 100.0, 1.5, 1010.0, 2030.0, 0.75, 100.5, 0.0, false};
    CylinderOffsetCalcC first;
    ASSERT_TRUE(compute(c, readingsOf(c), first));
    c.faceTwo = true;
    CylinderOffsetCalcC second;
    ASSERT_TRUE(compute(c, readingsOf(c), second));
    EXPECT_NEAR(first.getCentre().getEasting(), second.getCentre().getEasting(), 1e-10);
    EXPECT_NEAR(first.getCentre().getNorthing(), second.getCentre().getNorthing(), 1e-10);
    EXPECT_NEAR(first.getCentre().getHeight(), second.getCentre().getHeight(), 1e-10);
    EXPECT_NEAR(first.getRadius(), second.getRadius(), 1e-10);
}

TEST(CylinderOffsetCalc, AcrossNorthTheHalfAngleWrapsWithTheWrittenTurn)
{
    CylinderMeasDataC m;
    m.m_leftHz = 6.2;
    m.m_rightHz = 0.1;
    m.m_centreHz = 0.0084073;
    m.m_v = CylinderOffsetCalcC::HALF_PI_WRITTEN;
    m.m_slopeDistance = 10.0;
    m.m_addedDistance = 0.0;
    CylinderOffsetCalcC calc;
    calc.setMeasurement(m);
    calc.setStation(OSTCoordPointC(0.0, 0.0, 0.0, 0.0));
    ASSERT_TRUE(calc.computeCylinderCenter());
    const double half = (0.1 + CylinderOffsetCalcC::TWO_PI_WRITTEN - 6.2) * 0.5;
    EXPECT_NEAR(half, 0.0915927, 5e-8);
    EXPECT_DOUBLE_EQ(calc.getRadius(), 10.0 * std::sin(half) / (1.0 - std::sin(half)));
}

TEST(CylinderOffsetCalc, WithoutAResultTheCentreIsClearedNotKept)
{
    CylinderT c{0.0, 0.0, 0.0, 1.7, 20.0, 10.0, 0.8, 1.0, 0.0, false};
    CylinderOffsetCalcC calc;
    calc.setAddedDistance(0.3);
    ASSERT_TRUE(compute(c, readingsOf(c), calc));

    // An incomplete measurement.
    CylinderMeasDataC incomplete;
    EXPECT_FALSE(calc.setMeasurement(incomplete));
    EXPECT_FALSE(calc.computeCylinderCenter());
    EXPECT_EQ(calc.getCentre().getEasting(), INVALID_DOUBLE);
    EXPECT_EQ(calc.getRadius(), INVALID_DOUBLE);

    // Tangents half a turn apart: sin of the half angle is 1.
    CylinderMeasDataC flat;
    flat.m_leftHz = 0.0;
    flat.m_rightHz = CylinderOffsetCalcC::PI_WRITTEN;
    flat.m_centreHz = 0.0;
    flat.m_v = 1.5;
    flat.m_slopeDistance = 10.0;
    flat.m_addedDistance = 0.0;
    ASSERT_TRUE(calc.setMeasurement(flat));
    ASSERT_TRUE(compute(c, readingsOf(c), calc));
    calc.setMeasurement(flat);
    EXPECT_EQ(1.0 - std::sin(CylinderOffsetCalcC::PI_WRITTEN * 0.5), 0.0);
    EXPECT_FALSE(calc.computeCylinderCenter());
    EXPECT_EQ(calc.getCentre().getNorthing(), INVALID_DOUBLE);

    // No station: no centre; no station height: a centre without height.
    ASSERT_TRUE(compute(c, readingsOf(c), calc));
    EXPECT_FALSE(calc.setStation(OSTCoordPointC(INVALID_DOUBLE, 0.0, 0.0, 1.7)));
    EXPECT_FALSE(calc.computeCylinderCenter());
    EXPECT_EQ(calc.getCentre().getEasting(), INVALID_DOUBLE);
    EXPECT_LT(calc.getCentre().getNorthing(), INVALID_DOUBLE);
    EXPECT_TRUE(calc.setStation(OSTCoordPointC(0.0, 0.0, INVALID_DOUBLE, 1.7)));
    EXPECT_TRUE(calc.computeCylinderCenter());
    EXPECT_EQ(calc.getCentre().getHeight(), INVALID_DOUBLE);

    // A reset keeps the added distance.
    calc.reset();
    EXPECT_EQ(calc.getAddedDistance(), 0.3);
    EXPECT_FALSE(calc.getMeasurement().isValid());
    EXPECT_EQ(calc.getStation().getEasting(), INVALID_DOUBLE);
}

// Writes each synthetic cylinder, its readings and the computed centre for
// the independent check (ORLA_CYLINDER_OUT names the file).
TEST(CylinderOffsetCalc, SweepForTheIndependentCheck)
{
    const char* path = std::getenv("ORLA_CYLINDER_OUT");
    if (path == nullptr)
        GTEST_SKIP() << "ORLA_CYLINDER_OUT not set";
    std::ofstream out(path);
    out.precision(17);
    for (const CylinderT& c : sweep())
    {
        CylinderOffsetCalcC calc;
        const ReadingsT r = readingsOf(c);
        ASSERT_TRUE(compute(c, r, calc));
        out << c.stationE << ' ' << c.stationN << ' ' << c.stationH << ' ' << c.instrumentH << ' ' << c.centreE << ' '
            << c.centreN << ' ' << c.radius << ' ' << c.aimH << ' ' << c.added << ' ' << (c.faceTwo ? 1 : 0) << ' '
            << r.left << ' ' << r.right << ' ' << r.centreHz << ' ' << r.v << ' ' << r.slope << ' '
            << calc.getCentre().getEasting() << ' ' << calc.getCentre().getNorthing() << ' '
            << calc.getCentre().getHeight() << ' ' << calc.getRadius() << '\n';
    }
    ASSERT_TRUE(out.good());
}
} // namespace
