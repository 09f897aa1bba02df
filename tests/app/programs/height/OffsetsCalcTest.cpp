// The computations of the offsets program: the angle, single-distance and
// cylinder offsets in both faces, the angle sums the single distance folds,
// equal tangents, the pointings that must not move the angle result, a
// station without height, and the sweep the independent check recomputes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <random>
#include <vector>

#include "app/programs/height/CylinderOffsetCalcC.h"
#include "app/programs/height/OcnAngleOffsetCalcC.h"
#include "app/programs/height/OcnCylinderOffsetCalcC.h"
#include "app/programs/height/OcnSingleDisOffsetCalcC.h"
#include "platform/CoreTypes.h"

namespace
{
constexpr double OCNCALC_PI = 3.141592653589793;
// Taken from the computation's own class, so that expected sums fold by exactly the same number.
// The exact comparisons below depend on that.
constexpr double OCNCALC_TWO_PI_W = OcnAngleOffsetCalcC::TWO_PI_WRITTEN;

double ocnWrap(double a)
{
    // fmod keeps the sign of its first argument, so a negative angle needs one turn added: -0.03
    // becomes about 6.2532.
    a = std::fmod(a, 2.0 * OCNCALC_PI);
    return a < 0.0 ? a + 2.0 * OCNCALC_PI : a;
}

// A face I pointing as the face II reading of the same direction.
void ocnFaceTwo(double& hz, double& v)
{
    hz = ocnWrap(hz + OCNCALC_PI);
    v = 2.0 * OCNCALC_PI - v;
}

ChineseOSTCoordPointC ocnStation()
{
    return ChineseOSTCoordPointC(1000.0, 2000.0, 100.0, 1.5);
}

// Pointing 0 supplies the distance and pointing 1 the direction to the target. They must be set in
// this order, because pointing 1 is refused while pointing 0 is incomplete. The object is the
// caller's, so its result can be read afterwards.
bool ocnAngle(double d, double hz, double v, OcnAngleOffsetCalcC& calc)
{
    calc.setStation(ocnStation());
    calc.setMeasurement(0, OCNAngMeasDataC(0.3, 1.5, d));
    calc.setMeasurement(1, OCNAngMeasDataC(hz, v, d));
    return calc.compute();
}

// Works from a fixed point at 1010 east and 2020 north instead of a station. No height goes in, so
// none can come out.
bool ocnSingle(double hz, double v, double w, double s, OcnSingleDisOffsetCalcC& calc)
{
    SingleDisMeasDataC input;
    input.m_hz = hz;
    input.m_v = v;
    input.m_easting = 1010.0;
    input.m_northing = 2020.0;
    input.m_offsetAngle = w;
    input.m_offsetDistance = s;
    calc.setMeasurement(input);
    return calc.compute();
}

// The added distance is fixed at 0.2 here. Any comparison with another cylinder computation has to
// feed it the same 0.2 and the same station.
bool ocnCylinder(double left, double right, double hz, double v, double slope, OcnCylinderOffsetCalcC& calc)
{
    ChineseCylinderMeasDataC input;
    input.m_leftHz = left;
    input.m_rightHz = right;
    input.m_centreHz = hz;
    input.m_v = v;
    input.m_slopeDistance = slope;
    input.m_addedDistance = 0.2;
    calc.setMeasurement(input);
    calc.setStation(ocnStation());
    return calc.compute();
}

struct OcnFaceCaseT
{
    double hz;
    double v;
};

TEST(OffsetsCalc, FaceTwoReadingsGiveTheFaceOneResultInEachComputation)
{
    // Across north, due south, steep up and down.
    const OcnFaceCaseT cases[] = {{0.02, 1.5}, {6.25, 1.62}, {OCNCALC_PI, 1.1}, {4.0, 2.0}, {0.0, 1.5707}};
    for (const OcnFaceCaseT& c : cases)
    {
        double hz2 = c.hz;
        double v2 = c.v;
        ocnFaceTwo(hz2, v2);
        OcnAngleOffsetCalcC a1, a2;
        ASSERT_TRUE(ocnAngle(23.4, c.hz, c.v, a1));
        ASSERT_TRUE(ocnAngle(23.4, hz2, v2, a2));
        // A tolerance is needed here because adding half a turn and wrapping rounds the last
        // digits of the face II angles.
        EXPECT_NEAR(a1.getResult().getEasting(), a2.getResult().getEasting(), 1e-9) << c.hz;
        EXPECT_NEAR(a1.getResult().getNorthing(), a2.getResult().getNorthing(), 1e-9) << c.hz;
        EXPECT_NEAR(a1.getResult().getHeight(), a2.getResult().getHeight(), 1e-9) << c.hz;
        OcnSingleDisOffsetCalcC s1, s2;
        ASSERT_TRUE(ocnSingle(c.hz, c.v, 0.4, 1.7, s1));
        ASSERT_TRUE(ocnSingle(hz2, v2, 0.4, 1.7, s2));
        // Only the plan position is compared, as the single distance gives no height.
        EXPECT_NEAR(s1.getResult().getEasting(), s2.getResult().getEasting(), 1e-9) << c.hz;
        EXPECT_NEAR(s1.getResult().getNorthing(), s2.getResult().getNorthing(), 1e-9) << c.hz;
        OcnCylinderOffsetCalcC c1, c2;
        // The tangents of face II are the face I ones half a turn on.
        const double l1 = ocnWrap(c.hz - 0.05), r1 = ocnWrap(c.hz + 0.05);
        const double l2 = ocnWrap(l1 + OCNCALC_PI), r2 = ocnWrap(r1 + OCNCALC_PI);
        ASSERT_TRUE(ocnCylinder(l1, r1, c.hz, c.v, 12.0, c1));
        ASSERT_TRUE(ocnCylinder(l2, r2, hz2, v2, 12.0, c2));
        EXPECT_NEAR(c1.getResult().getEasting(), c2.getResult().getEasting(), 1e-9) << c.hz;
        EXPECT_NEAR(c1.getResult().getNorthing(), c2.getResult().getNorthing(), 1e-9) << c.hz;
        EXPECT_NEAR(c1.getResult().getHeight(), c2.getResult().getHeight(), 1e-9) << c.hz;
        EXPECT_NEAR(c1.getRadius(), c2.getRadius(), 1e-9) << c.hz;
    }
}

TEST(OffsetsCalc, TheSingleDistanceFoldsOnlySumsBeyondTheFullCircle)
{
    // Face II (no half turn added): the sum is w + Hz itself.
    struct
    {
        double hz;
        // In the first row the subtraction loses nothing in doubles, so w + 6.0 gives back the
        // written 2 pi to the last bit and the sum really sits on the limit.
        double w;
        double azimuth; // what the computation must use
    } cases[] = {
        {6.0, OCNCALC_TWO_PI_W - 6.0, OCNCALC_TWO_PI_W}, // exactly 2 pi: stays
        {0.5, -0.5, 0.0},                                // exactly 0: stays
        {6.0, 0.5, 6.5 - OCNCALC_TWO_PI_W},              // beyond: folded once
        {0.25, -0.5, -0.25 + OCNCALC_TWO_PI_W},          // below: folded once
    };
    for (const auto& c : cases)
    {
        OcnSingleDisOffsetCalcC calc;
        // V 4.0 lies beyond pi, so this is face II. Its Hz already points from P back to the
        // station, and w can be added to it directly.
        ASSERT_TRUE(ocnSingle(c.hz, 4.0, c.w, 2.5, calc));
        // Compared exactly, so the expression has to mirror the computation's arithmetic. For Hz
        // 6.0 and w 0.5 the sum 6.5 folds to about 0.2168, which puts the easting near 1010.538
        // and the northing near 2022.441.
        EXPECT_EQ(calc.getResult().getEasting(), 1010.0 + 2.5 * std::sin(c.azimuth)) << c.hz << " " << c.w;
        EXPECT_EQ(calc.getResult().getNorthing(), 2020.0 + 2.5 * std::cos(c.azimuth)) << c.hz << " " << c.w;
        EXPECT_EQ(calc.getResult().getHeight(), INVALID_DOUBLE);
    }
}

TEST(OffsetsCalc, EqualTangentsGiveHalfATurnAndNoRadiusBothCylinderComputationsAgree)
{
    OcnCylinderOffsetCalcC calc;
    // With left equal to right the tangents enclose no angle. The computation must still succeed,
    // with a radius that is zero apart from rounding.
    ASSERT_TRUE(ocnCylinder(1.0, 1.0, 1.0, 1.5, 12.0, calc));
    EXPECT_NEAR(calc.getRadius(), 0.0, 1e-12);
    // The cylinder offset's own object gives the same centre, value for value.
    CylinderOffsetCalcC other;
    CylinderMeasDataC readings;
    // These readings repeat what ocnCylinder feeds further down, including its fixed added
    // distance. Change one side and the other must follow.
    readings.m_leftHz = 0.9;
    readings.m_rightHz = 1.1;
    readings.m_centreHz = 1.0;
    readings.m_v = 1.5;
    readings.m_slopeDistance = 12.0;
    readings.m_addedDistance = 0.2;
    other.setMeasurement(readings);
    other.setStation(ocnStation());
    ASSERT_TRUE(other.computeCylinderCenter());
    ASSERT_TRUE(ocnCylinder(0.9, 1.1, 1.0, 1.5, 12.0, calc));
    // No tolerance is allowed between the two classes, so even a reordered sum in one of them can
    // fail here. The same calc object was used for the equal tangents, which also shows that a new
    // measurement replaces the old result.
    EXPECT_EQ(calc.getResult().getEasting(), other.getCentre().getEasting());
    EXPECT_EQ(calc.getResult().getNorthing(), other.getCentre().getNorthing());
    EXPECT_EQ(calc.getResult().getHeight(), other.getCentre().getHeight());
    EXPECT_EQ(calc.getRadius(), other.getRadius());
}

TEST(OffsetsCalc, APointingBeforeTheDistanceOrWithoutAnglesLeavesTheAngleResult)
{
    OcnAngleOffsetCalcC calc;
    calc.setStation(ocnStation());
    // Measurement 1 before measurement 0 is complete: nothing.
    EXPECT_FALSE(calc.setMeasurement(1, OCNAngMeasDataC(0.7, 1.5, 10.0)));
    // The refused pointing leaves nothing to compute from, and the result keeps its invalid
    // coordinates. The same object then works normally once both pointings come in order.
    EXPECT_FALSE(calc.compute());
    EXPECT_EQ(calc.getResult().getEasting(), INVALID_DOUBLE);
    ASSERT_TRUE(ocnAngle(10.0, 0.7, 1.5, calc));
    // A copy, so later computations on calc cannot change what they are compared with.
    const ChineseOSTCoordPointC before = calc.getResult();
    // A failed read of the angles in the next pointing: the target stays.
    for (const OCNAngMeasDataC& bad : {OCNAngMeasDataC(INVALID_DOUBLE, 1.5, 10.0),
                                        OCNAngMeasDataC(0.9, INVALID_DOUBLE, 10.0)})
    {
        // Both calls report success even though an angle is missing. The return values therefore
        // don't tell a caller that the target stayed; only the unchanged coordinates show it.
        EXPECT_TRUE(calc.setMeasurement(1, bad));
        EXPECT_TRUE(calc.compute());
        EXPECT_EQ(calc.getResult().getEasting(), before.getEasting());
        EXPECT_EQ(calc.getResult().getNorthing(), before.getNorthing());
        EXPECT_EQ(calc.getResult().getHeight(), before.getHeight());
    }
}

TEST(OffsetsCalc, WithoutAStationHeightTheAngleAndCylinderResultsHaveNoHeight)
{
    OcnAngleOffsetCalcC angle;
    angle.setStation(ChineseOSTCoordPointC(1000.0, 2000.0, INVALID_DOUBLE, 1.5));
    angle.setMeasurement(0, OCNAngMeasDataC(0.3, 1.5, 10.0));
    angle.setMeasurement(1, OCNAngMeasDataC(0.4, 1.5, 10.0));
    ASSERT_TRUE(angle.compute());
    EXPECT_EQ(angle.getResult().getHeight(), INVALID_DOUBLE);
    // The plan position survives the missing height. The expected value, about 2009.2106, uses the
    // full 10.0 without the sine of V, so the distance of the angle offset counts as horizontal.
    EXPECT_NEAR(angle.getResult().getNorthing(), 2000.0 + 10.0 * std::cos(0.4), 1e-9);
    OcnCylinderOffsetCalcC cylinder;
    ChineseCylinderMeasDataC input;
    input.m_leftHz = 0.3;
    input.m_rightHz = 0.5;
    input.m_centreHz = 0.4;
    input.m_v = 1.5;
    input.m_slopeDistance = 10.0;
    input.m_addedDistance = 0.0;
    cylinder.setMeasurement(input);
    cylinder.setStation(ChineseOSTCoordPointC(1000.0, 2000.0, INVALID_DOUBLE, 1.5));
    ASSERT_TRUE(cylinder.compute());
    // The same rule holds for the cylinder: compute succeeds, and only the height is invalid.
    EXPECT_EQ(cylinder.getResult().getHeight(), INVALID_DOUBLE);
}

// Random stations, targets and readings in both faces (the single distance
// also with sums of exactly 0 and 2 pi), each line the method, what the
// computation was fed and what it gave, for the independent check
// (ORLA_OFFSETS_OUT names the file).
TEST(OffsetsCalc, SweepForTheOffsetsCheck)
{
    const char* path = std::getenv("ORLA_OFFSETS_OUT");
    if (path == nullptr)
        GTEST_SKIP() << "ORLA_OFFSETS_OUT not set";
    std::ofstream out(path);
    // Seventeen significant digits are enough to read a double back unchanged, so the check works
    // on the very numbers used here.
    out.precision(17);
    // The fixed seed makes runs repeatable with the same standard library. Every draw advances
    // this one generator, so adding, removing or reordering a draw changes all values after it.
    std::mt19937 random(94);
    std::uniform_real_distribution<double> coordinate(-5000.0, 5000.0);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int i = 0; i < 300; ++i)
    {
        // Odd rounds are measured in face II, even ones in face I.
        const bool faceTwo = (i % 2) == 1;
        const double se = coordinate(random), sn = coordinate(random), sh = 100.0 * unit(random);
        const double ih = 1.0 + unit(random);
        // Angle: the target at a random direction, distance and height.
        {
            const double azimuth = 2.0 * OCNCALC_PI * unit(random);
            const double d = 1.0 + 400.0 * unit(random);
            // The rise stays within half the distance, so the sight is never steeper than about 27
            // degrees. At d = 100 and rise = 50, V is about 1.1071 in face I.
            const double rise = (unit(random) - 0.5) * d;
            const double te = se + d * std::sin(azimuth), tn = sn + d * std::cos(azimuth), th = sh + ih + rise;
            double hz = ocnWrap(azimuth);
            double v = OCNCALC_PI / 2.0 - std::atan2(rise, d);
            if (faceTwo)
                ocnFaceTwo(hz, v);
            OcnAngleOffsetCalcC calc;
            calc.setStation(ChineseOSTCoordPointC(se, sn, sh, ih));
            // The first pointing is deliberately 0.01 off in direction and has its own V. Were its
            // angles used instead of the second pointing's, a target at 400 m would land about 4 m
            // aside.
            calc.setMeasurement(0, OCNAngMeasDataC(ocnWrap(azimuth + 0.01), 1.5, d));
            calc.setMeasurement(1, OCNAngMeasDataC(hz, v, d));
            ASSERT_TRUE(calc.compute());
            // The numbers carry no names, so their order is the format: station, true target,
            // readings, then the computed point. The other two kinds of line follow the same
            // pattern.
            out << "A " << se << ' ' << sn << ' ' << sh << ' ' << ih << ' ' << te << ' ' << tn << ' ' << th << ' '
                << d << ' ' << hz << ' ' << v << ' ' << calc.getResult().getEasting() << ' '
                << calc.getResult().getNorthing() << ' ' << calc.getResult().getHeight() << '\n';
        }
        // Single distance: P seen from the station, the target s from P at
        // the angle w clockwise from P's direction back to the station.
        {
            double azimuth = 2.0 * OCNCALC_PI * unit(random);
            const double d = 2.0 + 300.0 * unit(random);
            double w = (unit(random) - 0.5) * 2.0 * OCNCALC_PI;
            const double s = 0.1 + 20.0 * unit(random);
            double hz = ocnWrap(azimuth);
            double v = 1.4 + 0.3 * unit(random);
            if (faceTwo)
                ocnFaceTwo(hz, v);
            // Both remainders are odd, so these twelve rounds are face II rounds anyway. They
            // replace the random readings with sums exactly on the two limits.
            if (i % 50 == 3 || i % 50 == 7)
            {
                // Face II (the sum is w + Hz): exactly 2 pi, exactly 0.
                v = 4.5;
                hz = i % 50 == 3 ? 6.0 : 0.75;
                w = i % 50 == 3 ? OCNCALC_TWO_PI_W - 6.0 : -0.75;
                // The direction has to follow the replaced Hz, or P would not lie where the
                // instrument points. Half a turn back from 6.0 is about 2.8584. This must come
                // before P is computed from it.
                azimuth = ocnWrap(hz - OCNCALC_PI);
            }
            SingleDisMeasDataC input;
            input.m_hz = hz;
            input.m_v = v;
            input.m_easting = se + d * std::sin(azimuth);
            input.m_northing = sn + d * std::cos(azimuth);
            input.m_offsetAngle = w;
            input.m_offsetDistance = s;
            OcnSingleDisOffsetCalcC calc;
            calc.setMeasurement(input);
            ASSERT_TRUE(calc.compute());
            // The station was not given to the computation. It is written out so that the
            // direction from P back to it can be derived independently.
            out << "S " << se << ' ' << sn << ' ' << input.m_easting << ' ' << input.m_northing << ' ' << hz << ' '
                << v << ' ' << w << ' ' << s << ' ' << calc.getResult().getEasting() << ' '
                << calc.getResult().getNorthing() << '\n';
        }
        // Cylinder: a vertical cylinder, its tangents and the front.
        {
            const double azimuth = 2.0 * OCNCALC_PI * unit(random);
            const double d = 5.0 + 200.0 * unit(random);
            // The radius stays below 0.35 of the distance, which keeps the arcsine defined and
            // leaves at least 2.95 m of horizontal distance to the front even for the nearest
            // cylinder.
            const double r = (0.05 + 0.3 * unit(random)) * d;
            // About half of the cylinders have no added distance. The second draw happens only for
            // the others, so the number of draws differs between rounds.
            const double added = unit(random) < 0.5 ? 0.0 : 0.3 * unit(random);
            const double ce = se + d * std::sin(azimuth), cn = sn + d * std::cos(azimuth);
            const double half = std::asin(r / d);
            // The measured distance ends at the front, short of it by the added distance. With d =
            // 100, r = 20 and added = 0.3, hor is 79.7 and each tangent lies about 0.2014 from the
            // centre direction.
            const double hor = d - r - added;
            const double rise = (unit(random) - 0.5) * hor;
            double left = ocnWrap(azimuth - half), right = ocnWrap(azimuth + half);
            double hz = ocnWrap(azimuth);
            double v = OCNCALC_PI / 2.0 - std::atan2(rise, hor);
            if (faceTwo)
            {
                // The tangents are horizontal directions without a V of their own, so they only
                // get the half turn; the centre pointing gets the full face change.
                left = ocnWrap(left + OCNCALC_PI);
                right = ocnWrap(right + OCNCALC_PI);
                ocnFaceTwo(hz, v);
            }
            ChineseCylinderMeasDataC input;
            input.m_leftHz = left;
            input.m_rightHz = right;
            input.m_centreHz = hz;
            input.m_v = v;
            input.m_slopeDistance = std::sqrt(hor * hor + rise * rise);
            input.m_addedDistance = added;
            OcnCylinderOffsetCalcC calc;
            calc.setMeasurement(input);
            calc.setStation(ChineseOSTCoordPointC(se, sn, sh, ih));
            ASSERT_TRUE(calc.compute());
            out << "C " << se << ' ' << sn << ' ' << sh << ' ' << ih << ' ' << ce << ' ' << cn << ' ' << r << ' '
                << sh + ih + rise << ' ' << added << ' ' << left << ' ' << right << ' ' << hz << ' ' << v << ' '
                << input.m_slopeDistance << ' ' << calc.getResult().getEasting() << ' '
                << calc.getResult().getNorthing() << ' ' << calc.getResult().getHeight() << ' ' << calc.getRadius()
                << '\n';
        }
    }
    // A stream that failed to open or to write stays failed, so this one check at the end covers
    // the whole sweep up to here.
    ASSERT_TRUE(out.good());
}
} // namespace
