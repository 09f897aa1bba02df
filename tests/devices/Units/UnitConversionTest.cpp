/*
 * Pins down the numbers of the unit converter: angles, lengths, temperatures and pressures in both
 * directions, display rounding, and the atmospheric and geometric corrections. A test puts unit
 * and rounding codes into a status double by id, calls the converter and compares the result with
 * hand-worked values. The corrections write through a second double, which records what they store
 * and in what order. A refused conversion returns 1 and sets INVALID_DOUBLE, while a refused
 * correction returns the library's error code and leaves the output alone; outputs are preset to
 * 7.0 or 99.0 so that the two can be told apart.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "UnitsDoubles.h"
#include "devices/Units/UnitConversionC.h"
#include "platform/CoreTypes.h"
#include "platform/DebugOutput.h"
#include "torvane/Torvane.h"

namespace
{
// The instrument's circle constants.
const double PI = 3.14159265358979;
// The true pi/2 is about 1.6e-15 larger, some seven representable steps, while EXPECT_DOUBLE_EQ
// allows four. The truncated digits therefore matter to the tests that compare with this constant.
const double HALF_PI = 1.570796326794895;
const double TWO_PI = 6.28318530717958;
// One second of arc in radians, PI / 648000.
const double ARCSEC = 4.848136811095356e-6;

// The converter comes from getInstance, but the two doubles are members and die with each test's
// fixture object. gtest builds a new fixture per test, so settings and recorded writes never carry
// over.
class UnitConversionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        plat::setDebugOutputEnabled(false);
        StatusPoolIC::install(&status);
        SPLMgrIC::install(&values);
        conv = UnitConversionC::getInstance();
    }
    void TearDown() override
    {
        // Both slots are emptied here because the doubles they point to are destroyed with the
        // fixture right after.
        StatusPoolIC::install(nullptr);
        SPLMgrIC::install(nullptr);
        plat::setDebugOutputEnabled(true);
    }

    // Writes all four unit settings on each call, so a call with two arguments also puts
    // temperature and pressure back to 0.
    void units(short angle, short length, short temperature = 0, short pressure = 0)
    {
        status.m_values[40] = angle;
        status.m_values[41] = length;
        status.m_values[42] = temperature;
        status.m_values[43] = pressure;
    }
    // The mode goes to id 55 and the resolution to id 50. DisplayRoundingModes shows what the
    // pairs do to a number.
    void rounding(short mode, short resolution)
    {
        status.m_values[55] = mode;
        status.m_values[50] = resolution;
    }

    UnitsStatusD status;
    UnitsSysValuesD values;
    UnitConversionC* conv = nullptr;
};

// Code that asks the interface for its instance must reach the same object that getInstance
// returned in SetUp.
TEST_F(UnitConversionTest, TheSlotHoldsTheRealConversionsOnceLoaded)
{
    EXPECT_EQ(UnitConversionIC::instance(), conv);
}

// Every angle unit both ways through the settings, without display rounding.
TEST_F(UnitConversionTest, AnglesBothWaysInEveryUnit)
{
    // A right angle is 100 in unit 0, 90 in unit 1 and 1600 in unit 3. Unit 2 packs degrees,
    // minutes and seconds into the digits: 12.3456 is 12 degrees 34 minutes 56 seconds, which is
    // 45296 seconds or about 0.219601 radians. A negative sign applies to the whole composite, not
    // just to the degrees.
    struct CaseT
    {
        short unit;
        double display;
        double radians;
    } cases[] = {
        {0, 100.0, HALF_PI},
        {0, -50.0, -HALF_PI / 2},
        {0, 399.9, 399.9 * 0.01570796326794895},
        {1, 90.0, HALF_PI},
        {1, -45.5, -45.5 * 0.017453292519943278},
        {3, 1600.0, HALF_PI},
        {3, 6399.0, 6399.0 * 0.0009817477042468094},
        {2, 12.3456, (12 * 3600 + 34 * 60 + 56) * ARCSEC},
        {2, 359.5959, (359 * 3600 + 59 * 60 + 59) * ARCSEC},
        {2, -12.3456, -(12 * 3600 + 34 * 60 + 56) * ARCSEC},
        {2, 0.0001, ARCSEC},
    };
    rounding(0, 0);
    for (const CaseT& c : cases)
    {
        units(c.unit, 0);
        double sys = 0.0;
        ASSERT_EQ(conv->convertMmiToSystem(0, c.display, SPL_UNIT_ANGLE, sys), 0) << c.unit << " " << c.display;
        EXPECT_NEAR(sys, c.radians, 1e-12) << c.unit << " " << c.display;
        double shown = 0.0;
        // Starts from the exact radians of the table and not from sys, so an error on the way in
        // cannot cancel one on the way out.
        ASSERT_EQ(conv->convertSystemToMmi(0, c.radians, SPL_UNIT_ANGLE, shown, false), 0);
        // Composite numbers carry 1e-6 so their digits survive formatting.
        const double expected = c.unit == 2 ? c.display + (c.display < 0 ? -1e-6 : 1e-6) : c.display;
        EXPECT_NEAR(shown, expected, 1e-9) << c.unit << " " << c.display;
        // The same with the unit given instead of the setting.
        units(9, 9);
        // Both unit settings now hold 9, a code none of the rows use, so the given-unit calls can
        // match only by taking the unit from their argument.
        double given = 0.0;
        EXPECT_EQ(conv->convertUnitToSystem(c.display, SPL_UNIT_ANGLE, c.unit, given), 0);
        EXPECT_NEAR(given, c.radians, 1e-12);
        EXPECT_EQ(conv->convertSystemToUnit(0, c.radians, SPL_UNIT_ANGLE, c.unit, given), 0);
        EXPECT_NEAR(given, expected, 1e-9);
    }
}

TEST_F(UnitConversionTest, WorkedExamplesOfTheAngles)
{
    units(0, 0);
    // Mode 1 with resolution 5 rounds the display to five decimals, which is why the way back can
    // be compared with exactly 100.0 instead of within a tolerance.
    rounding(1, 5);
    double sys = 0.0, shown = 0.0;
    ASSERT_EQ(conv->convertMmiToSystem(0, 100.0, SPL_UNIT_ANGLE, sys), 0);
    EXPECT_DOUBLE_EQ(sys, HALF_PI);
    ASSERT_EQ(conv->convertSystemToMmi(0, sys, SPL_UNIT_ANGLE, shown, false), 0);
    EXPECT_EQ(shown, 100.0);

    // A full circle shows as 0, not 360, 400 or 6400.
    for (short unit : {0, 1, 3})
    {
        units(unit, 0);
        rounding(1, 5);
        ASSERT_EQ(conv->convertSystemToMmi(0, TWO_PI, SPL_UNIT_ANGLE, shown, false), 0);
        EXPECT_EQ(shown, 0.0) << unit;
        // Units 0 and 1 must also give an exact 0 with mode 0, where no rounding helps the value
        // reach the full circle. Unit 3 is checked with rounding alone.
        if (unit != 3)
        {
            rounding(0, 0);
            ASSERT_EQ(conv->convertSystemToMmi(0, TWO_PI, SPL_UNIT_ANGLE, shown, false), 0);
            EXPECT_EQ(shown, 0.0) << unit;
        }
    }

    // Tenths of seconds with resolution code 5.
    units(2, 0);
    rounding(0, 5);
    // The seconds take the third decimal onwards: 12 + 34/100 + 56.7/10000 is 12.34567, and the
    // composite's extra 1e-6 makes it 12.345671.
    ASSERT_EQ(conv->convertSystemToMmi(0, (12 * 3600 + 34 * 60 + 56.7) * ARCSEC, SPL_UNIT_ANGLE, shown, false), 0);
    EXPECT_NEAR(shown, 12.34567 + 1e-6, 1e-9);
}

// Input must stay strictly inside one full circle on either side: 399.9 passes above, 400.0 is
// refused here. In unit 2 the digit pairs have limits too, so 12.3460 fails for 60 seconds and
// 12.6000 for 60 minutes. Units 4 and -1 are unknown. A full circle is refused as input although
// the output side shows it as 0.
TEST_F(UnitConversionTest, RefusedAnglesGiveInvalidAndOne)
{
    struct CaseT
    {
        short unit;
        double display;
    } cases[] = {
        {0, 400.0},    {0, -400.0},   {1, 360.0},     {1, -360.0},   {3, 6400.0},  {3, -6400.0},
        {2, 12.3460},  {2, 12.6000},  {2, 360.0000},  {2, 1e300},    {4, 1.0},     {-1, 1.0},
        {0, -INFINITY}, {2, -12.3460},
    };
    for (const CaseT& c : cases)
    {
        units(c.unit, 0);
        double out = 7.0;
        EXPECT_EQ(conv->convertMmiToSystem(0, c.display, SPL_UNIT_ANGLE, out), 1) << c.unit << " " << c.display;
        EXPECT_EQ(out, INVALID_DOUBLE);
        out = 7.0;
        EXPECT_EQ(conv->convertUnitToSystem(c.display, SPL_UNIT_ANGLE, c.unit, out), 1);
        EXPECT_EQ(out, INVALID_DOUBLE);
    }
    // An unknown display unit on the way out.
    units(4, 0);
    double out = 7.0;
    EXPECT_EQ(conv->convertSystemToMmi(0, 1.0, SPL_UNIT_ANGLE, out, false), 1);
    EXPECT_EQ(out, INVALID_DOUBLE);
}

TEST_F(UnitConversionTest, HorizontalDirectionAndVerticalAngleDisplay)
{
    units(0, 0);
    rounding(0, 0);
    status.m_values[171] = 1; // counter-clockwise display
    double out = 0.0;
    // With status 171 set, a direction is mirrored on input: 400 - 100 = 300, which is three right
    // angles.
    ASSERT_EQ(conv->convertMmiToSystem(21, 100.0, SPL_UNIT_HZ_DIRECTION, out), 0);
    EXPECT_NEAR(out, 3 * HALF_PI, 1e-12);
    // Mirroring 0 would give a full circle; the result has to be exactly 0 instead.
    ASSERT_EQ(conv->convertMmiToSystem(21, 0.0, SPL_UNIT_HZ_DIRECTION, out), 0);
    EXPECT_EQ(out, 0.0);
    // Kind 1 is not reversed on input; id 21 is reversed on output.
    ASSERT_EQ(conv->convertMmiToSystem(21, 100.0, SPL_UNIT_ANGLE, out), 0);
    EXPECT_NEAR(out, HALF_PI, 1e-12);
    // On output the id decides, not the kind: HALF_PI is 100, mirrored to 300. The next checks
    // show id 23 and the given-unit form leaving it at 100.
    ASSERT_EQ(conv->convertSystemToMmi(21, HALF_PI, SPL_UNIT_ANGLE, out, false), 0);
    EXPECT_NEAR(out, 300.0, 1e-9);
    // Other ids and the given-unit form are not reversed.
    ASSERT_EQ(conv->convertSystemToMmi(23, HALF_PI, SPL_UNIT_ANGLE, out, false), 0);
    EXPECT_NEAR(out, 100.0, 1e-9);
    ASSERT_EQ(conv->convertSystemToUnit(21, HALF_PI, SPL_UNIT_ANGLE, 0, out), 0);
    EXPECT_NEAR(out, 100.0, 1e-9);

    // Elevation angle: above and below the horizon, both faces.
    status.m_values[206] = 1;
    // The horizon lies at 100 on one face and at 300 on the other. So 95 gives 100 - 95 = 5, 105
    // gives -5, and 305 gives 305 - 300 = 5.
    ASSERT_EQ(conv->convertSystemToMmi(22, 95.0 * 0.01570796326794895, SPL_UNIT_ANGLE, out, false), 0);
    EXPECT_NEAR(out, 5.0, 1e-9);
    ASSERT_EQ(conv->convertSystemToMmi(22, 105.0 * 0.01570796326794895, SPL_UNIT_ANGLE, out, false), 0);
    EXPECT_NEAR(out, -5.0, 1e-9);
    ASSERT_EQ(conv->convertSystemToMmi(22, 305.0 * 0.01570796326794895, SPL_UNIT_ANGLE, out, false), 0);
    EXPECT_NEAR(out, 5.0, 1e-9);

    // Slope in percent: no unit, no rounding; out of range is INVALID with 0.
    status.m_values[206] = 2;
    // The percentage is 100 * cos / sin of the zenith angle, and angles beyond PI are first
    // mirrored to the other face. 5 * PI / 4 becomes 3 * PI / 4 and gives -100, where the plain
    // formula would give +100. 0.3 would be about 323 percent and 6.0 about 344, both out of
    // range, and at PI the slope has no finite value.
    struct CaseT
    {
        double zenith;
        double percent;
    } slopes[] = {
        {PI / 4, 100.0}, {3 * PI / 4, -100.0}, {5 * PI / 4, -100.0}, {7 * PI / 4, 100.0}, {HALF_PI, 0.0},
        {0.3, INVALID_DOUBLE}, {PI, INVALID_DOUBLE}, {6.0, INVALID_DOUBLE},
    };
    for (const CaseT& c : slopes)
    {
        out = 7.0;
        // An out-of-range slope still returns 0, so a caller has to look at the value itself to
        // notice it.
        EXPECT_EQ(conv->convertSystemToMmi(22, c.zenith, SPL_UNIT_ANGLE, out, false), 0) << c.zenith;
        if (c.percent == INVALID_DOUBLE)
            EXPECT_EQ(out, INVALID_DOUBLE) << c.zenith;
        else
            EXPECT_NEAR(out, c.percent, 1e-6) << c.zenith;
    }
}

// In mode 1, resolutions 1, 2 and 5 round to that many decimals, resolution 3 cuts off toward zero
// after three, and 4 leaves the number alone. The mode 5 rows fit a rounding to the resolution's
// decimals followed by a step down of the last digit, to 5 if it is above 5 and otherwise to 0:
// 1.23456 becomes 1.2346, then 1.2345, but 1.23454 becomes 1.2345, then 1.2340. Mode 0 changes
// nothing.
TEST_F(UnitConversionTest, DisplayRoundingModes)
{
    struct CaseT
    {
        short mode;
        short resolution;
        double in;
        double out;
    } cases[] = {
        {1, 1, 123.456, 123.5},     {1, 2, 123.456, 123.46},    {1, 5, 123.4567891, 123.45679},
        {1, 3, 123.4569, 123.456},  {1, 3, -5.0004, -5.0},      {1, 3, -5.0016, -5.001},
        {1, 3, 0.0002, 0.0},        {1, 4, 1.23456789, 1.23456789},
        {5, 4, 1.23456, 1.2345},    {5, 4, 1.23454, 1.2340},    {5, 4, 1.23458, 1.2345},
        {5, 4, 1.23442, 1.2340},    {5, 2, 1.237, 1.2},         {5, 2, 1.247, 1.2},
        {5, 2, 1.258, 1.25},        {5, 4, -1.23456, -1.2345},
        {0, 1, 1.23456789, 1.23456789},
    };
    for (const CaseT& c : cases)
        EXPECT_NEAR(UnitConversionC::roundAngle(c.in, c.mode, c.resolution), c.out, 1e-12)
            << c.mode << " " << c.resolution << " " << c.in;
}

TEST_F(UnitConversionTest, LengthsTemperaturesAndPressuresBothWays)
{
    // Length unit 7 packs feet, inches and sixteenths of an inch: 5.0712 is 5 feet, 7 inches and
    // 12 sixteenths, or 1.524 + 0.1778 + 0.01905 = 1.72085. Temperature unit 1 subtracts 32 before
    // scaling, so 212 gives 180 * 0.5556 = 100.008, not 100. Pressure units 0 and 2 share the
    // system value, as 1 and 6 share one factor.
    struct CaseT
    {
        SPL_UNIT kind;
        short unit;
        double display;
        double system;
    } cases[] = {
        {SPL_UNIT_DISTANCE, 0, 12.345, 12.345},
        {SPL_UNIT_DISTANCE, 1, 10.0, 3.048},
        {SPL_UNIT_DISTANCE, 2, -10.0, -3.048},
        {SPL_UNIT_DISTANCE, 7, 5.0712, 1.72085},
        {SPL_UNIT_DISTANCE, 7, -5.0712, -1.72085},
        {SPL_UNIT_DISTANCE, 7, 0.0015, 15 * 0.0015875},
        {SPL_UNIT_DISTANCE, 7, 1000.1100, 1000 * 0.3048 + 11 * 16 * 0.0015875},
        {SPL_UNIT_TEMPERATURE, 0, 21.5, 21.5},
        {SPL_UNIT_TEMPERATURE, 1, 212.0, 180 * 0.5556},
        {SPL_UNIT_PRESSURE, 0, 1013.25, 1013.25},
        {SPL_UNIT_PRESSURE, 2, 1013.25, 1013.25},
        {SPL_UNIT_PRESSURE, 1, 760.0, 760 * 1.3332},
        {SPL_UNIT_PRESSURE, 6, 760.0, 760 * 1.3332},
        {SPL_UNIT_PRESSURE, 3, 14.7, 14.7 * 68.9476},
        {SPL_UNIT_PRESSURE, 4, 29.92, 29.92 * 33.8638},
        {SPL_UNIT_PRESSURE, 5, 1.0, 1013.25},
    };
    for (const CaseT& c : cases)
    {
        // Just the setting of the kind under test gets the row's unit and the others stay 0, so a
        // conversion that read the wrong setting would miss the expected value.
        units(0, c.kind == SPL_UNIT_DISTANCE ? c.unit : 0, c.kind == SPL_UNIT_TEMPERATURE ? c.unit : 0,
              c.kind == SPL_UNIT_PRESSURE ? c.unit : 0);
        double sys = 0.0, shown = 0.0;
        ASSERT_EQ(conv->convertMmiToSystem(0, c.display, c.kind, sys), 0) << c.kind << " " << c.unit;
        EXPECT_NEAR(sys, c.system, 1e-9) << c.kind << " " << c.unit << " " << c.display;
        ASSERT_EQ(conv->convertSystemToMmi(0, c.system, c.kind, shown, false), 0);
        // A pressure comes back as it was entered (29.92 inHg shows 29.92);
        // the temperature factors are a four-digit pair, so its round trip is
        // as close as they are to each other's inverse.
        const double tolerance = c.kind == SPL_UNIT_TEMPERATURE ? 1.2e-3 * std::fabs(c.display) + 1e-9
                                 : c.kind == SPL_UNIT_PRESSURE  ? 1e-9
                                                                : 2e-6;
        // The 2e-6 for lengths leaves room for the 1e-6 that feet-inches carry. For 212 the
        // temperature tolerance comes to about 0.25.
        EXPECT_NEAR(shown, c.display, tolerance) << c.kind << " " << c.unit << " " << c.display;
        double given = 0.0;
        ASSERT_EQ(conv->convertUnitToSystem(c.display, c.kind, c.unit, given), 0);
        EXPECT_NEAR(given, c.system, 1e-9);
        ASSERT_EQ(conv->convertSystemToUnit(0, c.system, c.kind, c.unit, given), 0);
        // The settings form and the given-unit form must agree with each other far more closely
        // than either has to match the table.
        EXPECT_NEAR(given, shown, 1e-12);
    }
    // Feet and US survey feet share the international foot here.
    double shown = 0.0;
    ASSERT_EQ(conv->convertSystemToUnit(0, 1.0, SPL_UNIT_DISTANCE, 1, shown), 0);
    EXPECT_DOUBLE_EQ(shown, 3.280839895013123);
    // Feet-inches of a length that is not a whole sixteenth rounds to one.
    ASSERT_EQ(conv->convertSystemToUnit(0, 1.72090, SPL_UNIT_DISTANCE, 7, shown), 0);
    // 1.72090 divided by 0.0015875 is about 1084.03, so it rounds to 1084 sixteenths: 5 * 192 + 7
    // * 16 + 12.
    EXPECT_NEAR(shown, 5.0712 + 1e-6, 1e-9);
}

TEST_F(UnitConversionTest, CoordinatesConvertOnlyOnTheWayOut)
{
    // Length setting 1 also governs coordinates, but just on output: 3.048 shows as 10, while 100
    // entered through the settings stays 100. With the unit given in the call, the input is
    // converted after all.
    units(0, 1);
    double out = 0.0;
    ASSERT_EQ(conv->convertMmiToSystem(84, 100.0, SPL_UNIT_COORDINATE, out), 0);
    EXPECT_EQ(out, 100.0);
    ASSERT_EQ(conv->convertSystemToMmi(84, 3.048, SPL_UNIT_COORDINATE, out, false), 0);
    EXPECT_NEAR(out, 10.0, 1e-12);
    ASSERT_EQ(conv->convertUnitToSystem(10.0, SPL_UNIT_COORDINATE, 1, out), 0);
    EXPECT_NEAR(out, 3.048, 1e-12);
    // Plain numbers and texts pass unchanged every way.
    for (SPL_UNIT kind : {SPL_UNIT_TEXT, SPL_UNIT_NUMBER, SPL_UNIT_NUMBER2})
    {
        EXPECT_EQ(conv->convertMmiToSystem(0, 42.5, kind, out), 0);
        EXPECT_EQ(out, 42.5);
        EXPECT_EQ(conv->convertSystemToMmi(0, 42.5, kind, out, true), 0);
        EXPECT_EQ(out, 42.5);
        // Unit 3 is refused for a distance but has no effect on these kinds.
        EXPECT_EQ(conv->convertSystemToUnit(0, 42.5, kind, 3, out), 0);
        EXPECT_EQ(out, 42.5);
        EXPECT_EQ(conv->convertUnitToSystem(42.5, kind, 3, out), 0);
        EXPECT_EQ(out, 42.5);
    }
}

TEST_F(UnitConversionTest, RefusedLengthsTemperaturesAndPressures)
{
    // In the composite unit 7, 5.1212 fails for 12 inches and 5.0716 for 16 sixteenths, since each
    // part must stay below the next larger one. The other rows use unknown units or an infinite
    // value.
    struct CaseT
    {
        SPL_UNIT kind;
        short unit;
        double display;
    } cases[] = {
        {SPL_UNIT_DISTANCE, 7, 5.1212},  {SPL_UNIT_DISTANCE, 7, 5.0716}, {SPL_UNIT_DISTANCE, 7, 1e300},
        {SPL_UNIT_DISTANCE, 3, 1.0},     {SPL_UNIT_DISTANCE, -1, 1.0},   {SPL_UNIT_DISTANCE, 0, -INFINITY},
        {SPL_UNIT_TEMPERATURE, 2, 1.0},  {SPL_UNIT_PRESSURE, 7, 1.0},    {SPL_UNIT_PRESSURE, -1, 1.0},
    };
    for (const CaseT& c : cases)
    {
        double out = 7.0;
        EXPECT_EQ(conv->convertUnitToSystem(c.display, c.kind, c.unit, out), 1) << c.kind << " " << c.unit;
        EXPECT_EQ(out, INVALID_DOUBLE);
        // The unit 7 rows are wrong as packed digits, but a system value of 5.1212 is an ordinary
        // length. They are therefore left out of the output check.
        if (c.kind != SPL_UNIT_DISTANCE || c.unit != 7)
        {
            out = 7.0;
            EXPECT_EQ(conv->convertSystemToUnit(0, c.display, c.kind, c.unit, out), 1) << c.kind << " " << c.unit;
            EXPECT_EQ(out, INVALID_DOUBLE);
        }
    }
}

// INVALID_DOUBLE goes through with return 0 even under composite units, mirrored directions and
// slope display. Unit 99 does not cause a refusal either, so the check for the invalid value has
// to come before the one for the unit.
TEST_F(UnitConversionTest, InvalidDoublePassesEveryConversion)
{
    units(2, 7, 1, 5);
    status.m_values[171] = 1;
    status.m_values[206] = 2;
    for (SPL_UNIT kind : {SPL_UNIT_TEXT, SPL_UNIT_ANGLE, SPL_UNIT_DISTANCE, SPL_UNIT_COORDINATE,
                          SPL_UNIT_TEMPERATURE, SPL_UNIT_PRESSURE, SPL_UNIT_HZ_DIRECTION})
    {
        double out = 7.0;
        EXPECT_EQ(conv->convertMmiToSystem(22, INVALID_DOUBLE, kind, out), 0);
        EXPECT_EQ(out, INVALID_DOUBLE);
        out = 7.0;
        EXPECT_EQ(conv->convertSystemToMmi(22, INVALID_DOUBLE, kind, out, false), 0);
        EXPECT_EQ(out, INVALID_DOUBLE);
        out = 7.0;
        EXPECT_EQ(conv->convertSystemToUnit(22, INVALID_DOUBLE, kind, 99, out), 0);
        EXPECT_EQ(out, INVALID_DOUBLE);
        out = 7.0;
        EXPECT_EQ(conv->convertUnitToSystem(INVALID_DOUBLE, kind, 99, out), 0);
        EXPECT_EQ(out, INVALID_DOUBLE);
    }
}

TEST_F(UnitConversionTest, UnreadableSettingsFail)
{
    units(0, 0);
    rounding(0, 0);
    double out = 7.0;
    // The double answers 5 for a failing id, yet the converter reports its own 1. Each assignment
    // replaces the whole set, so the ids failed earlier become readable again.
    status.m_failing = {40};
    EXPECT_EQ(conv->convertMmiToSystem(0, 1.0, SPL_UNIT_ANGLE, out), 1);
    EXPECT_EQ(out, INVALID_DOUBLE);
    EXPECT_EQ(conv->convertSystemToMmi(0, 1.0, SPL_UNIT_ANGLE, out, false), 1);
    status.m_failing = {171};
    EXPECT_EQ(conv->convertMmiToSystem(21, 1.0, SPL_UNIT_HZ_DIRECTION, out), 1);
    EXPECT_EQ(conv->convertSystemToMmi(21, 1.0, SPL_UNIT_ANGLE, out, false), 1);
    // Id 23 is never mirrored, so it must not depend on status 171 being readable.
    EXPECT_EQ(conv->convertSystemToMmi(23, 1.0, SPL_UNIT_ANGLE, out, false), 0);
    status.m_failing = {55};
    EXPECT_EQ(conv->convertSystemToMmi(0, 1.0, SPL_UNIT_ANGLE, out, false), 1);
    // Giving the unit does not avoid the settings altogether: an angle on its way out still needs
    // the rounding mode in id 55.
    EXPECT_EQ(conv->convertSystemToUnit(0, 1.0, SPL_UNIT_ANGLE, 0, out), 1);
    EXPECT_EQ(out, INVALID_DOUBLE);
    status.m_failing = {41, 42, 43};
    for (SPL_UNIT kind : {SPL_UNIT_DISTANCE, SPL_UNIT_TEMPERATURE, SPL_UNIT_PRESSURE})
        EXPECT_EQ(conv->convertMmiToSystem(0, 1.0, kind, out), 1);
    // Without the status pool nothing can be converted by the settings.
    StatusPoolIC::install(nullptr);
    // Id 40 is readable in the double at this point, so the failure comes from the empty slot.
    EXPECT_EQ(conv->convertMmiToSystem(0, 1.0, SPL_UNIT_ANGLE, out), 1);
}

// ---- corrections ---------------------------------------------------------------

double wetFor(double pressure, double dry, double humidity)
{
    double wet = 0.0;
    // Has to be EXPECT: gtest's ASSERT macros return without a value and so cannot be used in a
    // function that returns double.
    EXPECT_EQ(TorvaneDryHumidityToWet(pressure, dry, humidity, &wet), TORVANE_OK);
    return wet;
}

TEST_F(UnitConversionTest, AtmosphericCorrectionAgainstReferenceValues)
{
    // Reference values of the EDM's published formula (carrier near 658 nm),
    // worked by hand: about 0 ppm at its reference atmosphere, +1 ppm per
    // degree, -1 ppm per 3.5 hPa.
    struct CaseT
    {
        double pressure;
        double dry;
        double humidity;
        double ppm;
    } cases[] = {
        {1013.25, 12.0, 60.0, 0.10},
        {1013.25, 20.0, 60.0, 8.13},
        {800.0, 10.0, 60.0, 58.77},
    };
    // The slopes above explain the third row: 213.25 hPa less pressure adds about 61 ppm and two
    // degrees less take off about 2, which lands near 58.77.
    for (const CaseT& c : cases)
    {
        double ppm = 99.0;
        ASSERT_EQ(conv->atmCorr(false, c.pressure, c.dry, wetFor(c.pressure, c.dry, c.humidity), ppm), 0);
        EXPECT_NEAR(ppm, c.ppm, 0.02) << c.pressure << " " << c.dry;
    }
    EXPECT_TRUE(values.m_writes.empty());
}

TEST_F(UnitConversionTest, AtmosphericCorrectionNearZeroIsStoredAsZero)
{
    // Find the pressure at which the library answers a few thousandths.
    const double dry = 12.0, wet = wetFor(1013.25, 12.0, 60.0);
    // The correction falls as pressure rises, so a result above 0.004 moves the lower bound up.
    // Sixty halvings shrink the 1.5 hPa interval to the resolution of a double. The start values
    // must enclose the wanted point or the ASSERT_NEAR below stops the test.
    double lo = 1013.0, hi = 1014.5, ppm = 0.0;
    for (int i = 0; i < 60; ++i)
    {
        const double mid = (lo + hi) / 2;
        ASSERT_EQ(TorvaneAtmosphericCorrection(mid, dry, wet, &ppm), TORVANE_OK);
        (ppm > 0.004 ? lo : hi) = mid;
    }
    ASSERT_NEAR(ppm, 0.004, 1e-6);
    const double pressure = lo;

    double out = 99.0;
    ASSERT_EQ(conv->atmCorr(true, pressure, dry, wet, out), 0);
    EXPECT_EQ(out, 0.0);
    // The correction is stored first, already flattened to 0, followed by the pressure and dry
    // temperature it came from. The wet temperature is not stored.
    ASSERT_EQ(values.m_writes.size(), 3u);
    EXPECT_EQ(values.m_writes[0].id, 522);
    EXPECT_EQ(values.m_writes[0].value, 0.0);
    EXPECT_EQ(values.m_writes[1].id, 531);
    EXPECT_EQ(values.m_writes[1].value, pressure);
    EXPECT_EQ(values.m_writes[2].id, 532);
    EXPECT_EQ(values.m_writes[2].value, dry);
    for (const auto& w : values.m_writes)
    {
        EXPECT_FALSE(w.convert);
        EXPECT_EQ(w.callerKind, SPLMgrIC::CALLER_INSIDE);
        EXPECT_EQ(w.relation, VALUE_CURRENT);
    }

    // A refused atmosphere keeps the caller's ppm and stores nothing.
    values.m_writes.clear();
    out = 99.0;
    EXPECT_EQ(conv->atmCorr(true, 5000.0, dry, wet, out), TORVANE_ERR_OUT_OF_RANGE);
    EXPECT_EQ(out, 99.0);
    EXPECT_TRUE(values.m_writes.empty());
}

TEST_F(UnitConversionTest, GeometricCorrectionsAndTheirStores)
{
    double ppm = 0.0;
    ASSERT_EQ(conv->geomReduction(true, 637.8, 6378000.0, ppm), 0);
    // 637.8 / 6378000 is 1e-4, or 100 ppm, and a positive height makes the correction negative.
    EXPECT_NEAR(ppm, -100.0, 0.01);
    ASSERT_EQ(values.m_writes.size(), 3u);
    EXPECT_EQ(values.m_writes[0].id, 534);
    EXPECT_EQ(values.m_writes[1].id, 537);
    // Here the inputs are written before the correction, the reverse of atmCorr.
    EXPECT_EQ(values.m_writes[2].id, 523);
    EXPECT_EQ(values.m_writes[2].value, ppm);

    values.m_writes.clear();
    ASSERT_EQ(conv->geomProjection(true, 0.0, 0.9996, 0.0, ppm), 0);
    // With the other two inputs at 0 just the scale counts: (0.9996 - 1) * 1e6 = -400.
    EXPECT_NEAR(ppm, -400.0, 0.01);
    ASSERT_EQ(values.m_writes.size(), 4u);
    EXPECT_EQ(values.m_writes[0].id, 535);
    EXPECT_EQ(values.m_writes[1].id, 536);
    EXPECT_EQ(values.m_writes[1].value, 0.9996);
    // Id 537 is written by both geometric corrections, so the later call replaces the value the
    // earlier one stored.
    EXPECT_EQ(values.m_writes[2].id, 537);
    EXPECT_EQ(values.m_writes[3].id, 524);

    // Refused inputs are never kept as settings.
    values.m_writes.clear();
    ppm = 5.0;
    EXPECT_EQ(conv->geomProjection(true, 0.0, 5.0, 0.0, ppm), TORVANE_ERR_OUT_OF_RANGE);
    // It is the height of 1e6 that gets refused; a third argument of 0.0 is accepted below.
    EXPECT_EQ(conv->geomReduction(true, 1e6, 0.0, ppm), TORVANE_ERR_OUT_OF_RANGE);
    EXPECT_EQ(ppm, 5.0);
    EXPECT_TRUE(values.m_writes.empty());
    // Without store nothing is written.
    EXPECT_EQ(conv->geomReduction(false, 100.0, 0.0, ppm), 0);
    EXPECT_TRUE(values.m_writes.empty());
}

TEST_F(UnitConversionTest, PressureAndHeight)
{
    double pressure = 0.0, height = 99.0;
    ASSERT_EQ(conv->convertHgt2Press(0.0, pressure), 0);
    EXPECT_NEAR(pressure, 1013.25, 1e-9);
    ASSERT_EQ(conv->convertPress2Hgt(1013.25, height), 0);
    EXPECT_EQ(height, 0.0);
    ASSERT_EQ(conv->convertHgt2Press(1000.0, pressure), 0);
    EXPECT_NEAR(pressure, 898.75, 0.01);
    // Feeds the computed pressure back in, so the two formulas must be inverses to within 1e-6, a
    // tighter check than the 0.01 on the pressure itself.
    ASSERT_EQ(conv->convertPress2Hgt(pressure, height), 0);
    EXPECT_NEAR(height, 1000.0, 1e-6);
    height = 99.0;
    EXPECT_EQ(conv->convertPress2Hgt(10.0, height), TORVANE_ERR_OUT_OF_RANGE);
    EXPECT_EQ(height, 99.0);
}
} // namespace
