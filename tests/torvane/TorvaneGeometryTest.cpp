// Geometric reduction, projection scale, curvature and refraction, and the
// ordinal table the device services import through.
#include <gtest/gtest.h>

#include <cmath>

#include "torvane/Torvane.h"

namespace
{
// The rows fix both sign and size: ppm is minus height over radius, times a million. 1000 m over
// 6,378,000 m gives -156.7890, and -400 m gives +62.7156. A radius of 0 selects the default, so
// the first two rows must agree.
TEST(TorvaneGeometricReduction, PpmIsMinusHeightOverRadius)
{
    struct CaseT
    {
        double height;
        double radius;
        double ppm;
    };
    const CaseT cases[] = {
        {1000.0, 0.0, -156.7890},        // default radius 6,378,000 m
        {1000.0, 6378000.0, -156.7890},
        {1000.0, 6371000.0, -156.9612},
        {-400.0, 0.0, 62.7156},          // below the reference surface: longer
        {0.0, 0.0, 0.0},
    };
    for (const auto& c : cases) {
        // The start value is none of the expected results, so a call that returned TORVANE_OK
        // without writing ppm would fail even in the row that expects 0.0.
        double ppm = 99.0;
        ASSERT_EQ(TorvaneGeometricReduction(c.height, c.radius, &ppm), TORVANE_OK) << c.height;
        EXPECT_NEAR(ppm, c.ppm, 0.0001) << c.height << " " << c.radius;
    }
}

// The expected values multiply the scale factor by the growth with the offset: (scale * (1 + y^2 /
// 2R^2) - 1) times a million. At 180,000 m the growth is 398.2410 ppm; times 0.9996 that is
// 398.0817, and less 400 it gives -1.9183. Adding the two parts instead would give -1.7590, far
// outside the tolerance.
TEST(TorvaneGeometricProjection, TransverseMercatorScale)
{
    struct CaseT
    {
        double offset;
        double scale;
        double radius;
        double ppm;
        // Kept per row because the results at offset 0 are exact apart from floating-point
        // rounding, while the others are compared with values rounded to four decimals.
        double tolerance;
    };
    const CaseT cases[] = {
        {0.0, 0.9996, 0.0, -400.0, 1e-6},        // UTM central meridian
        {0.0, 1.0, 0.0, 0.0, 1e-9},
        {100000.0, 1.0, 0.0, 122.9139, 0.0001}, // y^2 / 2R^2
        {-100000.0, 1.0, 0.0, 122.9139, 0.0001}, // symmetric about the meridian
        {100000.0, 1.0, 6371000.0, 123.1841, 0.0001},
        {180000.0, 0.9996, 0.0, -1.9183, 0.0001}, // UTM: true scale about 180 km out
    };
    for (const auto& c : cases) {
        double ppm = 99.0;
        ASSERT_EQ(TorvaneGeometricProjection(c.offset, c.scale, c.radius, &ppm), TORVANE_OK);
        EXPECT_NEAR(ppm, c.ppm, c.tolerance) << c.offset << " " << c.scale << " " << c.radius;
    }
}

// The expected value is d^2 / 2R * (1 - k) in metres. At 1000 m this is 0.07839 for k = 0, and k =
// 0.13 leaves 87 percent of it, 0.06820. The calls share dh, so each check has to follow its own
// call directly.
TEST(TorvaneCurvatureRefraction, TextbookValuesAtOneKilometre)
{
    double dh = 0.0;
    // Curvature alone: 7.8 cm at 1 km.
    ASSERT_EQ(TorvaneCurvatureRefraction(1000.0, 0.0, 0.0, &dh), TORVANE_OK);
    EXPECT_NEAR(dh, 0.0784, 0.0001);
    // With the usual coefficient 0.13: 6.8 cm.
    ASSERT_EQ(TorvaneCurvatureRefraction(1000.0, TORVANE_DEFAULT_REFRACTION_COEFFICIENT, 0.0, &dh),
              TORVANE_OK);
    EXPECT_NEAR(dh, 0.0682, 0.0001);
    // Quadratic in the distance.
    ASSERT_EQ(TorvaneCurvatureRefraction(2000.0, 0.13, 6378000.0, &dh), TORVANE_OK);
    // Doubling the distance gives four times the value at 1 km, 0.2728128 m.
    EXPECT_NEAR(dh, 4.0 * 0.06820320, 1e-7);
    ASSERT_EQ(TorvaneCurvatureRefraction(0.0, 0.13, 0.0, &dh), TORVANE_OK);
    // Exact equality holds because a zero distance leaves nothing to round. Before this call dh
    // still held the 2 km value, so the zero must have been written.
    EXPECT_EQ(dh, 0.0);
}

TEST(TorvaneGeometry, RefusesBadInputAndLeavesOutputAlone)
{
    struct CaseT
    {
        const char* what;
        int rc;
        int expected;
    };
    double out = 42.0;
    // The calls run while this array is initialised, in the order listed; the loop below only
    // compares the stored codes. Limits are passed by 1.0 to land just outside them. A radius of
    // 6378.0 must be refused so that kilometres cannot pass for metres, and the largest double is
    // finite, so the range check has to catch it.
    const CaseT cases[] = {
        {"reduction NaN height", TorvaneGeometricReduction(NAN, 0.0, &out), TORVANE_ERR_NOT_FINITE},
        {"reduction NaN radius", TorvaneGeometricReduction(100.0, NAN, &out), TORVANE_ERR_NOT_FINITE},
        {"reduction height", TorvaneGeometricReduction(TORVANE_MAX_REDUCTION_HEIGHT + 1.0, 0.0, &out),
         TORVANE_ERR_OUT_OF_RANGE},
        {"reduction depth", TorvaneGeometricReduction(TORVANE_MIN_REDUCTION_HEIGHT - 1.0, 0.0, &out),
         TORVANE_ERR_OUT_OF_RANGE},
        {"reduction negative radius", TorvaneGeometricReduction(100.0, -6378000.0, &out),
         TORVANE_ERR_OUT_OF_RANGE},
        {"reduction radius in km", TorvaneGeometricReduction(100.0, 6378.0, &out),
         TORVANE_ERR_OUT_OF_RANGE},
        {"reduction unset radius", TorvaneGeometricReduction(100.0, 1.7976931348623157e308, &out),
         TORVANE_ERR_OUT_OF_RANGE},
        {"projection NaN offset", TorvaneGeometricProjection(NAN, 1.0, 0.0, &out), TORVANE_ERR_NOT_FINITE},
        {"projection inf scale", TorvaneGeometricProjection(0.0, INFINITY, 0.0, &out),
         TORVANE_ERR_NOT_FINITE},
        {"projection NaN radius", TorvaneGeometricProjection(0.0, 1.0, NAN, &out), TORVANE_ERR_NOT_FINITE},
        {"projection scale 0", TorvaneGeometricProjection(0.0, 0.0, 0.0, &out), TORVANE_ERR_OUT_OF_RANGE},
        {"projection scale high", TorvaneGeometricProjection(0.0, 1.2, 0.0, &out),
         TORVANE_ERR_OUT_OF_RANGE},
        {"projection offset", TorvaneGeometricProjection(-TORVANE_MAX_MERIDIAN_OFFSET - 1.0, 1.0, 0.0, &out),
         TORVANE_ERR_OUT_OF_RANGE},
        {"projection radius", TorvaneGeometricProjection(0.0, 1.0, 100.0, &out), TORVANE_ERR_OUT_OF_RANGE},
        {"curvature NaN distance", TorvaneCurvatureRefraction(NAN, 0.13, 0.0, &out), TORVANE_ERR_NOT_FINITE},
        {"curvature NaN k", TorvaneCurvatureRefraction(100.0, NAN, 0.0, &out), TORVANE_ERR_NOT_FINITE},
        {"curvature negative distance", TorvaneCurvatureRefraction(-1.0, 0.13, 0.0, &out),
         TORVANE_ERR_OUT_OF_RANGE},
        {"curvature far distance", TorvaneCurvatureRefraction(TORVANE_MAX_CURVATURE_DISTANCE + 1.0, 0.13, 0.0, &out),
         TORVANE_ERR_OUT_OF_RANGE},
        {"curvature k", TorvaneCurvatureRefraction(100.0, 1.5, 0.0, &out), TORVANE_ERR_OUT_OF_RANGE},
        {"curvature radius", TorvaneCurvatureRefraction(100.0, 0.13, -1.0, &out), TORVANE_ERR_OUT_OF_RANGE},
        {"reduction null", TorvaneGeometricReduction(100.0, 0.0, nullptr), TORVANE_ERR_NULL_OUTPUT},
        {"projection null", TorvaneGeometricProjection(0.0, 1.0, 0.0, nullptr), TORVANE_ERR_NULL_OUTPUT},
        {"curvature null", TorvaneCurvatureRefraction(100.0, 0.13, 0.0, nullptr), TORVANE_ERR_NULL_OUTPUT},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.rc, c.expected) << c.what;
    }
    // One check serves all refused calls that were given out, since none of them may touch it. It
    // has to stay after the array, which is where the calls are made.
    EXPECT_EQ(out, 42.0);
}

TEST(TorvaneOrdinals, TableAnswersOrdinalsOneToSixAndEightToElevenOnly)
{
    // Ordinal 7 is a gap between valid entries, so a plain bounds check would not pass this loop.
    for (int ordinal : {-1, 0, 7, 12, 1000}) {
        EXPECT_EQ(TorvaneGetProc(ordinal), nullptr) << ordinal;
    }
    for (int ordinal : {1, 2, 3, 4, 5, 6, 8, 9, 10, 11}) {
        EXPECT_NE(TorvaneGetProc(ordinal), nullptr) << ordinal;
    }
}

TEST(TorvaneOrdinals, EachOrdinalCallsItsOperationWithTheCallSiteArguments)
{
    // Called as the device services do: (in, &out) for 2 and 3, (a, b, c,
    // &ppm) for 4 and 6, (a, b, &ppm) for 5.
    const auto hgt2press = reinterpret_cast<TorvaneConvertProcT>(TorvaneGetProc(2));
    // The casts are unchecked: each type must match the arguments of its entry, or the call is
    // undefined behaviour. Ordinals 4 and 6 share a type because both take three values and an
    // output pointer.
    const auto press2hgt = reinterpret_cast<TorvaneConvertProcT>(TorvaneGetProc(3));
    const auto atm = reinterpret_cast<TorvaneCorrection3ProcT>(TorvaneGetProc(4));
    const auto reduction = reinterpret_cast<TorvaneCorrection2ProcT>(TorvaneGetProc(5));
    const auto projection = reinterpret_cast<TorvaneCorrection3ProcT>(TorvaneGetProc(6));

    double out = 0.0;
    ASSERT_EQ(hgt2press(500.0, &out), 0);
    EXPECT_NEAR(out, 954.6, 0.05);
    // The input is the previous result rounded to one decimal. An error of 0.05 hPa shifts the
    // height by about 0.44 m here, hence the wide tolerance of 0.5 m.
    ASSERT_EQ(press2hgt(954.6, &out), 0);
    EXPECT_NEAR(out, 500.0, 0.5);
    // Pressure, dry temperature, wet temperature.
    ASSERT_EQ(atm(1013.25, 12.0, 8.264284245, &out), 0);
    EXPECT_NEAR(out, 0.10, 0.005);
    // Height, earth radius.
    ASSERT_EQ(reduction(1000.0, 6378000.0, &out), 0);
    EXPECT_NEAR(out, -156.789, 0.001);
    // Offset from the central meridian, scale factor, earth radius.
    ASSERT_EQ(projection(0.0, 0.9996, 6378000.0, &out), 0);
    // At offset 0 the radius has no influence, and only the scale factor remains: (0.9996 - 1)
    // times a million.
    EXPECT_NEAR(out, -400.0, 1e-6);
}
} // namespace
