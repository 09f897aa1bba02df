// Pressure/height conversion, psychrometer and atmospheric correction.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "torvane/Torvane.h"

namespace
{
// Standard-atmosphere heights of the meteorological pressure levels, as
// tabulated for the ICAO atmosphere (rounded to the metre).
struct PressureLevelT
{
    // In hPa, with the height below in metres.
    double pressure;
    double height;
};

TEST(TorvanePressureHeight, StandardPressureLevelsMatchPublishedHeights)
{
    const PressureLevelT levels[] = {
        {850.0, 1457.0}, {700.0, 3012.0}, {500.0, 5574.0}, {300.0, 9164.0}, {250.0, 10363.0},
    };
    for (const auto& level : levels) {
        double height = 0.0;
        ASSERT_EQ(TorvanePressureToHeight(level.pressure, &height), TORVANE_OK) << level.pressure;
        // One metre allows for the rounding of the tabulated heights.
        EXPECT_NEAR(height, level.height, 1.0) << level.pressure;

        double pressure = 0.0;
        ASSERT_EQ(TorvaneHeightToPressure(level.height, &pressure), TORVANE_OK) << level.height;
        // Near 850 hPa a metre of height is worth about 0.1 hPa, so the rounded heights need this
        // much room.
        EXPECT_NEAR(pressure, level.pressure, 0.15) << level.height;
    }
}

TEST(TorvanePressureHeight, FixedPointsOfTheStandardAtmosphere)
{
    double pressure = 0.0;
    ASSERT_EQ(TorvaneHeightToPressure(0.0, &pressure), TORVANE_OK);
    EXPECT_DOUBLE_EQ(pressure, 1013.25);
    // Tropopause: 226.32 hPa at 11 km.
    ASSERT_EQ(TorvaneHeightToPressure(11000.0, &pressure), TORVANE_OK);
    EXPECT_NEAR(pressure, 226.3204, 0.0005);

    // Starts away from the expected 0, so a call that wrote nothing would fail.
    double height = 1.0;
    ASSERT_EQ(TorvanePressureToHeight(1013.25, &height), TORVANE_OK);
    EXPECT_NEAR(height, 0.0, 1e-9);
}

TEST(TorvanePressureHeight, RoundTripOverTheWholeRangeIncludingBothEnds)
{
    // Steps of 250 add up without rounding error, so the last one lands on the upper end itself:
    // -2500 to 11000 m makes 55 heights.
    for (double h = TORVANE_MIN_PRESSURE_HEIGHT; h <= TORVANE_MAX_PRESSURE_HEIGHT; h += 250.0) {
        double pressure = 0.0;
        double back = 0.0;
        ASSERT_EQ(TorvaneHeightToPressure(h, &pressure), TORVANE_OK) << h;
        // The pressure computed for an end height must be accepted in turn, even if rounding puts
        // it a hair past the limit.
        ASSERT_EQ(TorvanePressureToHeight(pressure, &back), TORVANE_OK) << h;
        EXPECT_NEAR(back, h, 1e-6) << h;
    }
}

TEST(TorvanePressureHeight, CoversEveryPressureTheAtmosphereDialogAccepts)
{
    // 300 to 1300 hPa, plus the inch-of-mercury limits 8.8 and 38.4 inHg.
    for (double p : {300.0, 1013.25, 1300.0, 8.8 * 33.8638, 38.4 * 33.8638}) {
        // The inch limits come to about 298.0 and 1300.4 hPa, slightly wider than 300 to 1300, so
        // they are the ones that decide the range needed.
        double height = 0.0;
        EXPECT_EQ(TorvanePressureToHeight(p, &height), TORVANE_OK) << p;
    }
}

TEST(TorvanePressureHeight, RefusesBadInputAndLeavesOutputAlone)
{
    struct CaseT
    {
        // Picks the function under test, so both directions share one table: the input is a height
        // in metres when true, otherwise a pressure in hPa.
        bool heightToPressure;
        double input;
        int expected;
    };
    const CaseT cases[] = {
        {true, NAN, TORVANE_ERR_NOT_FINITE},
        {true, INFINITY, TORVANE_ERR_NOT_FINITE},
        {true, TORVANE_MAX_PRESSURE_HEIGHT + 0.01, TORVANE_ERR_OUT_OF_RANGE},
        {true, TORVANE_MIN_PRESSURE_HEIGHT - 0.01, TORVANE_ERR_OUT_OF_RANGE},
        {false, NAN, TORVANE_ERR_NOT_FINITE},
        {false, -INFINITY, TORVANE_ERR_NOT_FINITE},
        {false, 0.0, TORVANE_ERR_OUT_OF_RANGE},
        {false, -500.0, TORVANE_ERR_OUT_OF_RANGE},
        {false, 200.0, TORVANE_ERR_OUT_OF_RANGE},  // above 11 km
        {false, 1400.0, TORVANE_ERR_OUT_OF_RANGE}, // below -2500 m
    };
    for (const auto& c : cases) {
        // A marker set anew for each case; a refused call must leave it as it is.
        double out = 42.0;
        const int rc = c.heightToPressure ? TorvaneHeightToPressure(c.input, &out)
                                          : TorvanePressureToHeight(c.input, &out);
        EXPECT_EQ(rc, c.expected) << c.heightToPressure << " " << c.input;
        EXPECT_EQ(out, 42.0) << c.heightToPressure << " " << c.input;
    }
    // The inputs are valid here, so the null pointer is the one thing left to refuse.
    EXPECT_EQ(TorvaneHeightToPressure(0.0, nullptr), TORVANE_ERR_NULL_OUTPUT);
    EXPECT_EQ(TorvanePressureToHeight(1013.25, nullptr), TORVANE_ERR_NULL_OUTPUT);
}

// The wet temperature the instrument resets to for 1013.25 hPa, 12 deg C and
// 60 % relative humidity.
constexpr double kReferenceWetTemperature = 8.264284245;

TEST(TorvanePsychrometer, ReferenceAtmosphereGivesTheResetWetTemperature)
{
    double wet = 0.0;
    ASSERT_EQ(TorvaneDryHumidityToWet(1013.25, 12.0, 60.0, &wet), TORVANE_OK);
    // This holds the constant and the function together: a change to the psychrometer formula
    // shows here first, and the constant serves further tests below.
    EXPECT_NEAR(wet, kReferenceWetTemperature, 1e-8);

    double humidity = 0.0;
    // The wet temperature comes before the dry one in this call, while
    // TorvaneAtmosphericCorrection takes the dry one first. Both are plain doubles, so the
    // compiler does not notice a swap.
    ASSERT_EQ(TorvaneWetDryToHumidity(1013.25, kReferenceWetTemperature, 12.0, &humidity),
              TORVANE_OK);
    EXPECT_NEAR(humidity, 60.0, 1e-6);
}

TEST(TorvanePsychrometer, AgreesWithPsychrometerTables)
{
    // Aspirated psychrometer near 1013 hPa (table values rounded to 1 %).
    struct CaseT
    {
        double dry;
        double wet;
        double humidity;
    };
    // The order is dry, wet, humidity. The last case has no depression at all and must give
    // saturation.
    const CaseT cases[] = {{20.0, 15.0, 59.0}, {25.0, 20.0, 63.0}, {20.0, 20.0, 100.0}};
    for (const auto& c : cases) {
        double humidity = 0.0;
        ASSERT_EQ(TorvaneWetDryToHumidity(1013.25, c.wet, c.dry, &humidity), TORVANE_OK);
        EXPECT_NEAR(humidity, c.humidity, 1.0) << c.dry << "/" << c.wet;
    }
}

TEST(TorvanePsychrometer, WetFromHumidityInvertsHumidityFromWet)
{
    // Takes the limits themselves as well as values between them, 36 combinations in all, so both
    // functions must accept their whole range.
    for (double p : {TORVANE_MIN_PRESSURE, 800.0, TORVANE_MAX_PRESSURE}) {
        for (double t : {TORVANE_MIN_TEMPERATURE, -5.0, 12.0, TORVANE_MAX_TEMPERATURE}) {
            for (double h : {0.0, 35.0, 100.0}) {
                double wet = 0.0;
                double back = 0.0;
                ASSERT_EQ(TorvaneDryHumidityToWet(p, t, h, &wet), TORVANE_OK);
                // Evaporation can only cool the wet bulb. At 100 % both temperatures are equal,
                // and the small allowance covers rounding there.
                EXPECT_LE(wet, t + 1e-9);
                ASSERT_EQ(TorvaneWetDryToHumidity(p, wet, t, &back), TORVANE_OK);
                EXPECT_NEAR(back, h, 1e-6) << p << " " << t << " " << h;
            }
        }
    }
}

TEST(TorvanePsychrometer, ImpossibleReadingsAreClampedNotRefused)
{
    double humidity = 0.0;
    // Wet bulb warmer than the air: saturated.
    ASSERT_EQ(TorvaneWetDryToHumidity(1013.25, 15.0, 10.0, &humidity), TORVANE_OK);
    // Compared exactly, because a clamped value is the limit itself and not a result close to it.
    EXPECT_EQ(humidity, 100.0);
    // A depression larger than dry air allows: 0 %.
    ASSERT_EQ(TorvaneWetDryToHumidity(1013.25, 5.0, 30.0, &humidity), TORVANE_OK);
    EXPECT_EQ(humidity, 0.0);
}

// The correction formula, written out here from its published constants.
double publishedPpm(double p, double t, double h)
{
    const double alpha = 1.0 / 273.15;
    // The exponent of the vapour pressure term. At 12 degrees it is 90 / 249.3 + 0.7857, about
    // 1.1467.
    const double x = 7.5 * t / (237.3 + t) + 0.7857;
    // For 1013.25 hPa, 12 degrees and 60 % the pressure term is about 286.572 and the humidity
    // term 0.332, which leaves 286.34 - 286.240, about 0.10 ppm.
    return 286.34 - (0.29525 * p / (1 + alpha * t) - 4.126e-4 * h / (1 + alpha * t) * std::pow(10.0, x));
}

TEST(TorvaneAtmosphericPpm, NearZeroAtTheReferenceAtmosphere)
{
    // Far from the expected 0.10, so a call that wrote nothing would fail. It is set again before
    // the second call for the same reason.
    double ppm = 99.0;
    ASSERT_EQ(TorvaneAtmosphericPpm(1013.25, 12.0, 60.0, &ppm), TORVANE_OK);
    EXPECT_NEAR(ppm, 0.10, 0.005);

    // The same through the wet temperature, as the device services call it.
    ppm = 99.0;
    ASSERT_EQ(TorvaneAtmosphericCorrection(1013.25, 12.0, kReferenceWetTemperature, &ppm),
              TORVANE_OK);
    EXPECT_NEAR(ppm, 0.10, 0.005);
}

TEST(TorvaneAtmosphericPpm, MatchesTheFormulaAcrossTheAtmospheres)
{
    struct CaseT
    {
        double pressure;
        double temperature;
        double humidity;
        double ppm; // evaluated separately from the published formula
    };
    // The last case has dry air, which removes the humidity term: -0.2324 here against 0.10 at 60
    // %.
    const CaseT cases[] = {
        {1013.25, 20.0, 60.0, 8.1272}, {900.0, 0.0, 50.0, 20.7410},  {700.0, -10.0, 30.0, 71.8478},
        {1013.25, 30.0, 100.0, 18.3599}, {1050.0, -20.0, 80.0, -48.1205}, {600.0, 35.0, 20.0, 129.7219},
        {1013.25, 12.0, 0.0, -0.2324},
    };
    for (const auto& c : cases) {
        double ppm = 0.0;
        ASSERT_EQ(TorvaneAtmosphericPpm(c.pressure, c.temperature, c.humidity, &ppm), TORVANE_OK);
        // The tabulated values have four decimals, hence the wider tolerance. They would catch a
        // mistake made alike in publishedPpm() and in the library, which the closer comparison
        // below cannot.
        EXPECT_NEAR(ppm, c.ppm, 0.0001) << c.pressure << " " << c.temperature << " " << c.humidity;
        EXPECT_NEAR(ppm, publishedPpm(c.pressure, c.temperature, c.humidity), 1e-9);
    }
}

TEST(TorvaneAtmosphericPpm, FollowsTheFieldRuleOfThumb)
{
    // About +1 ppm per degree and -1 ppm per 3.5 hPa near the reference.
    double warm = 0.0, cold = 0.0, high = 0.0, low = 0.0;
    ASSERT_EQ(TorvaneAtmosphericPpm(1013.25, 13.0, 60.0, &warm), TORVANE_OK);
    ASSERT_EQ(TorvaneAtmosphericPpm(1013.25, 11.0, 60.0, &cold), TORVANE_OK);
    ASSERT_EQ(TorvaneAtmosphericPpm(1014.25, 12.0, 60.0, &high), TORVANE_OK);
    ASSERT_EQ(TorvaneAtmosphericPpm(1012.25, 12.0, 60.0, &low), TORVANE_OK);
    // The two temperatures are 2 degrees apart, centred on the reference, so half the difference
    // is the change per degree.
    EXPECT_NEAR((warm - cold) / 2.0, 1.0, 0.1);
    // Likewise for 2 hPa: -1 ppm per 3.5 hPa is about -0.286 per hPa, and the formula gives
    // 0.29525 / 1.0439, about 0.283.
    EXPECT_NEAR((high - low) / 2.0, -0.28, 0.02);
}

TEST(TorvaneAtmosphericPpm, WetTemperatureFormEqualsHumidityForm)
{
    for (double p : {500.0, 1013.25, 1300.0}) {
        for (double t : {-50.0, 0.0, 25.0, 70.0}) {
            for (double h : {0.0, 45.0, 100.0}) {
                double wet = 0.0, byWet = 0.0, byHumidity = 0.0;
                // Turns the humidity into the wet temperature that belongs to it, so the two forms
                // below describe the same air.
                ASSERT_EQ(TorvaneDryHumidityToWet(p, t, h, &wet), TORVANE_OK);
                ASSERT_EQ(TorvaneAtmosphericCorrection(p, t, wet, &byWet), TORVANE_OK);
                ASSERT_EQ(TorvaneAtmosphericPpm(p, t, h, &byHumidity), TORVANE_OK);
                // The tolerance is wider than for the formula itself because the humidity has gone
                // to a wet temperature and back.
                EXPECT_NEAR(byWet, byHumidity, 1e-6) << p << " " << t << " " << h;
            }
        }
    }
}

TEST(TorvaneAtmosphericPpm, StaleWetTemperatureStillFollowsTheAirTemperature)
{
    // The operator lowers the dry temperature below an old wet reading: the
    // correction still follows, with the air taken as saturated.
    double ppm = 0.0, saturated = 0.0;
    // The old wet reading of about 8.26 lies above the air's -10 degrees, which no real air can
    // show. The humidity is held at 100 % as in the clamping test, so the call succeeds instead of
    // refusing.
    ASSERT_EQ(TorvaneAtmosphericCorrection(1013.25, -10.0, kReferenceWetTemperature, &ppm),
              TORVANE_OK);
    ASSERT_EQ(TorvaneAtmosphericPpm(1013.25, -10.0, 100.0, &saturated), TORVANE_OK);
    EXPECT_DOUBLE_EQ(ppm, saturated);
}

TEST(TorvaneAtmosphericPpm, RefusesBadInputAndLeavesOutputAlone)
{
    struct CaseT
    {
        // Neutral names, because the third value is a humidity for one function and a wet
        // temperature for the other. The 10.0 used there is valid as either, so in those rows the
        // fault lies in the pressure or the dry temperature.
        double a, b, c;
        int expected;
    };
    // For both forms: (pressure, dry temperature, humidity or wet temperature).
    const CaseT common[] = {
        {NAN, 12.0, 10.0, TORVANE_ERR_NOT_FINITE},
        {1013.25, NAN, 10.0, TORVANE_ERR_NOT_FINITE},
        {1013.25, 12.0, NAN, TORVANE_ERR_NOT_FINITE},
        {1013.25, INFINITY, 10.0, TORVANE_ERR_NOT_FINITE},
        {0.0, 12.0, 10.0, TORVANE_ERR_OUT_OF_RANGE},
        {TORVANE_MIN_PRESSURE - 1.0, 12.0, 10.0, TORVANE_ERR_OUT_OF_RANGE},
        {TORVANE_MAX_PRESSURE + 1.0, 12.0, 10.0, TORVANE_ERR_OUT_OF_RANGE},
        {1013.25, TORVANE_MIN_TEMPERATURE - 1.0, 10.0, TORVANE_ERR_OUT_OF_RANGE},
        {1013.25, TORVANE_MAX_TEMPERATURE + 1.0, 10.0, TORVANE_ERR_OUT_OF_RANGE},
        {1.7976931348623157e308, 12.0, 10.0, TORVANE_ERR_OUT_OF_RANGE}, // an unset system value
    };
    for (const auto& c : common) {
        double out = 42.0;
        EXPECT_EQ(TorvaneAtmosphericPpm(c.a, c.b, c.c, &out), c.expected) << c.a << " " << c.b;
        EXPECT_EQ(TorvaneAtmosphericCorrection(c.a, c.b, c.c, &out), c.expected) << c.a << " " << c.b;
        // One marker serves both calls: neither form may write when it refuses.
        EXPECT_EQ(out, 42.0);
    }
    // The limits from here on belong to one form alone: 0 to 100 % for the humidity, and a lowest
    // wet temperature for the other.
    double out = 42.0;
    EXPECT_EQ(TorvaneAtmosphericPpm(1013.25, 12.0, -0.1, &out), TORVANE_ERR_OUT_OF_RANGE);
    EXPECT_EQ(TorvaneAtmosphericPpm(1013.25, 12.0, 100.1, &out), TORVANE_ERR_OUT_OF_RANGE);
    EXPECT_EQ(TorvaneAtmosphericCorrection(1013.25, 12.0, TORVANE_MIN_WET_TEMPERATURE - 1.0, &out),
              TORVANE_ERR_OUT_OF_RANGE);
    EXPECT_EQ(TorvaneDryHumidityToWet(1013.25, 12.0, 101.0, &out), TORVANE_ERR_OUT_OF_RANGE);
    EXPECT_EQ(out, 42.0);

    // All the inputs are valid, so the answer can come from the null pointer alone.
    EXPECT_EQ(TorvaneAtmosphericPpm(1013.25, 12.0, 60.0, nullptr), TORVANE_ERR_NULL_OUTPUT);
    EXPECT_EQ(TorvaneAtmosphericCorrection(1013.25, 12.0, 8.0, nullptr), TORVANE_ERR_NULL_OUTPUT);
    EXPECT_EQ(TorvaneWetDryToHumidity(1013.25, 8.0, 12.0, nullptr), TORVANE_ERR_NULL_OUTPUT);
    EXPECT_EQ(TorvaneDryHumidityToWet(1013.25, 12.0, 60.0, nullptr), TORVANE_ERR_NULL_OUTPUT);
}
// A new instrument measures with the atmospheric ppm (system value 522) its
// atmosphere page computes from the default air (531 pressure, 532 dry and
// 533 wet temperature): the defaults of the pool table agree. (They once
// said 20 degrees and 0 ppm, and the first apply of the EDM settings moved
// every distance by 8 ppm without a word.)
TEST(TorvaneAtmosphericCorrection, ThePoolDefaultsPpmIsTheDefaultAirs)
{
    // Read from the source tree, so the test sees the table as it is edited.
    std::ifstream table(ORLA_SOURCE_DIR "/resources/pools/sysvalues.txt");
    ASSERT_TRUE(table.good());
    std::map<int, double> defaults;
    std::string line;
    while (std::getline(table, line))
    {
        std::istringstream words(line);
        int id = 0;
        std::string unit, precision, flags;
        double value = 0.0;
        // A row counts if its five columns can be read: number, unit, precision, flags and value.
        // A line that does not start with a number, or has no number in the fifth column, fails
        // the extraction and is passed over. The range also lets in 523 to 530, which the test
        // does not use.
        if (words >> id >> unit >> precision >> flags >> value && id >= 522 && id <= 533)
            defaults[id] = value;
    }
    // Must come before the lookups below: operator[] would quietly insert 0.0 for a number the
    // table lacks, and the failure would then point at the air instead of the missing row.
    ASSERT_EQ(defaults.count(522) + defaults.count(531) + defaults.count(532) + defaults.count(533), 4u);
    double ppm = 0.0;
    ASSERT_EQ(TorvaneAtmosphericCorrection(defaults[531], defaults[532], defaults[533], &ppm), TORVANE_OK);
    // So close a match means that 522 has to stand in the table with nearly full precision.
    // Whoever changes the default pressure or either temperature must compute it again.
    EXPECT_NEAR(defaults[522], ppm, 1e-12);
}
} // namespace

