// The hidden point's settings texts (system values 76 and 77) and its
// computation, over the real pools: the rows a user meets when the rod is
// set oddly (a spacing above the rod, a tolerance written with more digits
// than the text holds) and the tolerance's edge. Random rods go to the
// independent check (python/reference_hidden_point.py).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>

#include "RecordingFixture.h"
#include "app/programs/height/HipCalcT.h"
#include "app/programs/height/HipEdmSettingsT.h"
#include "app/programs/height/HipRodSettingsT.h"
#include "app/programs/FieldProgramsC.h"

namespace
{
using namespace recording;

class HiddenPointCalcTest : public RecordingFixture
{
protected:
    static void writeRod(double spacing, double rod, double tolerance)
    {
        HipRodSettingsT settings;
        settings.prismSpacing = spacing;
        settings.rodLength = rod;
        settings.tolerance = tolerance;
        ASSERT_TRUE(writeRodSettings(settings));
    }
    // Two reflectors `spacing` apart along a tilted line from (10, 20, 3).
    static HipCalcT measured(double spacing)
    {
        const double e = 0.6, n = -0.48, h = 0.64; // a unit direction
        HipCalcT calc;
        calc.setMeasuredPoint(0, HipCoordPointC(10.0, 20.0, 3.0));
        calc.setMeasuredPoint(1, HipCoordPointC(10.0 + spacing * e, 20.0 + spacing * n, 3.0 + spacing * h));
        return calc;
    }
};

struct RodTextCaseT
{
    double spacing, rod, tolerance;
    const char* text;
    double readSpacing, readRod, readTolerance;
};

TEST_F(HiddenPointCalcTest, RodSettingsTextsAndWhatTheyReadBackAs)
{
    constexpr double INV = INVALID_DOUBLE;
    const RodTextCaseT cases[] = {
        {1.0, 3.0, 0.01, "03000001000000100", 1.0, 3.0, 0.01},
        {1.0, 2.5, 0.01, "02500001000000100", 1.0, 2.5, 0.01},
        // Truncated to the 0.1 mm, but 2.01 keeps its last digit.
        {1.0, 3.0, 0.00999, "03000001000000099", 1.0, 3.0, 0.0099},
        {1.0, 2.01, 0.01, "02010001000000100", 1.0, 2.01, 0.01},
        // Unset fields: the defaults' texts, the tolerance's 0.001.
        {INV, INV, INV, "03000001000000010", 1.0, 3.0, 0.001},
        // Broken rules read as the defaults.
        {0.005, 3.0, 0.01, "03000000005000100", 1.0, 3.0, 0.01},
        {3.5, 3.0, 0.01, "03000003500000100", 1.0, 3.0, 0.01},
        // The reader's own bounds: a spacing from 0.01, a rod as long.
        {0.01, 0.01, 0.0, "00010000010000000", 0.01, 0.01, 0.0},
    };
    for (const RodTextCaseT& c : cases)
    {
        SCOPED_TRACE(c.text);
        writeRod(c.spacing, c.rod, c.tolerance);
        EXPECT_EQ(text(76), c.text);
        HipRodSettingsT read;
        ASSERT_TRUE(readRodSettings(read));
        EXPECT_NEAR(read.prismSpacing, c.readSpacing, 1e-12);
        EXPECT_NEAR(read.rodLength, c.readRod, 1e-12);
        EXPECT_NEAR(read.tolerance, c.readTolerance, 1e-12);
        // Reading never rewrites the text.
        EXPECT_EQ(text(76), c.text);
    }
    // An empty text (never written) reads as the defaults too.
    setText(76, "");
    HipRodSettingsT read;
    ASSERT_TRUE(readRodSettings(read));
    EXPECT_EQ(read.prismSpacing, 1.0);
    EXPECT_EQ(read.rodLength, 3.0);
    EXPECT_EQ(read.tolerance, 0.01);
}

struct EdmTextCaseT
{
    std::int16_t mode, type;
    double constant;
    const char* text;
};

TEST_F(HiddenPointCalcTest, EdmSettingsTextsAndWhatTheyReadBackAs)
{
    const EdmTextCaseT cases[] = {
        {1, 0, -0.0344, "0100-00344"},
        {0, 8, 0.0, "0008000000"},
        {10, 2, 0.0175, "1002000175"},
        {6, 5, 0.0231, "0605000231"},
    };
    for (const EdmTextCaseT& c : cases)
    {
        SCOPED_TRACE(c.text);
        HipEdmSettingsT settings;
        settings.edmMode = c.mode;
        settings.reflectorType = c.type;
        settings.reflectorConstant = c.constant;
        ASSERT_TRUE(writeHipEdmSettings(settings));
        EXPECT_EQ(text(77), c.text);
        HipEdmSettingsT read;
        ASSERT_TRUE(readHipEdmSettings(read));
        EXPECT_EQ(read.edmMode, c.mode);
        EXPECT_EQ(read.reflectorType, c.type);
        EXPECT_NEAR(read.reflectorConstant, c.constant, 1e-12);
    }
}

TEST_F(HiddenPointCalcTest, AppliedEdmSettingsSetTheConstantOnlyForTheUserReflectors)
{
    for (const std::int16_t type : {0, 8, 2})
    {
        SCOPED_TRACE(type);
        // The type's own constant, as the instrument gives it.
        ASSERT_EQ(devSetStatus(130, type), 0);
        ASSERT_EQ(devSetSysValue(58, 0.005, false), 0);
        const double own = value(58);
        HipEdmSettingsT settings;
        settings.edmMode = 2;
        settings.reflectorType = type;
        settings.reflectorConstant = -0.0344;
        applyEdmSettings(settings);
        EXPECT_EQ(status(161), 2);
        EXPECT_EQ(status(130), type);
        EXPECT_NEAR(value(58), type == 2 ? own : -0.0344, 1e-12);
        HipEdmSettingsT device;
        readDeviceEdmSettings(device);
        EXPECT_EQ(device.reflectorType, type);
    }
}

// What the first start of the instrument stores through the field programs.
TEST_F(HiddenPointCalcTest, FirstStartWritesTheRodDefaultsAndTheInstrumentsEdmSettings)
{
    FieldProgramsC programs;
    programs.storeHiddenPointRodSettings(1.0, 3.0, 0.01);
    EXPECT_EQ(text(76), "03000001000000100");
    ASSERT_EQ(devSetStatus(161, 1), 0);
    ASSERT_EQ(devSetStatus(130, 0), 0);
    ASSERT_EQ(devSetSysValue(58, -0.0344, false), 0);
    programs.storeRodMeasurementSettings();
    EXPECT_EQ(text(77), "0100-00344");
}

TEST_F(HiddenPointCalcTest, ReflectorsTooCloseGiveNoResult)
{
    writeRod(1.0, 3.0, 0.01);
    // Along one axis from the origin the spacing is exactly the offset.
    const auto alongEasting = [](double spacing) {
        HipCalcT calc;
        calc.setMeasuredPoint(0, HipCoordPointC(0.0, 0.0, 0.0));
        calc.setMeasuredPoint(1, HipCoordPointC(spacing, 0.0, 0.0));
        return calc;
    };
    HipCalcT close = alongEasting(0.03);
    EXPECT_FALSE(close.computeHiddenPoint());
    EXPECT_EQ(close.getMeasuredSpacing(), 0.0);
    EXPECT_FALSE(close.isSpacingSufficient());
    EXPECT_FALSE(close.getTipPoint().isComplete());
    EXPECT_FALSE(isValidDouble(close.getSpacingDifference()));
    EXPECT_FALSE(close.isWithinTolerance());
    HipCalcT apart = alongEasting(0.0301);
    EXPECT_TRUE(apart.computeHiddenPoint());
    EXPECT_TRUE(apart.isSpacingSufficient());
    // Without a second reflector there is nothing to extend.
    HipCalcT single;
    EXPECT_FALSE(single.setMeasuredPoint(0, HipCoordPointC(1.0, 2.0, 3.0)));
    EXPECT_FALSE(single.computeHiddenPoint());
}

TEST_F(HiddenPointCalcTest, TheTipLiesAlongTheRodBeyondTheSecondReflector)
{
    writeRod(1.0, 3.0, 0.01);
    HipCalcT calc = measured(1.0);
    const HipCoordPointC& second = calc.getMeasuredPoint(1);
    const HipCoordPointC& tip = calc.getTipPoint();
    ASSERT_TRUE(tip.isComplete());
    EXPECT_NEAR(std::hypot(std::hypot(tip.easting - second.easting, tip.northing - second.northing),
                           tip.height - second.height),
                2.0, 1e-12);
    EXPECT_NEAR(tip.height, 3.0 + 3.0 * 0.64, 1e-12);
    // A rod as long as the spacing: the tip is the second reflector.
    writeRod(1.0, 1.0, 0.01);
    ASSERT_TRUE(calc.computeHiddenPoint());
    EXPECT_NEAR(calc.getTipPoint().easting, second.easting, 1e-12);
    EXPECT_NEAR(calc.getTipPoint().northing, second.northing, 1e-12);
    EXPECT_NEAR(calc.getTipPoint().height, second.height, 1e-12);
}

TEST_F(HiddenPointCalcTest, ToleranceTakesHalfAUnitOfTheShownValueOnTop)
{
    writeRod(1.0, 3.0, 0.01);
    HipCalcT within = measured(1.0100);
    EXPECT_TRUE(within.isWithinTolerance());
    EXPECT_NEAR(within.getSpacingDifference(), -0.01, 1e-12);
    HipCalcT out = measured(1.0105);
    EXPECT_FALSE(out.isWithinTolerance());
    EXPECT_TRUE(out.getTipPoint().isComplete());
}

// Random rods and reflector readings with the tips and spacing differences
// computed, for the independent check (ORLA_HIP_OUT names the file).
TEST_F(HiddenPointCalcTest, RandomRodsForTheRodCheck)
{
    const char* out = std::getenv("ORLA_HIP_OUT");
    std::mt19937 random(91);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::uniform_real_distribution<double> spacingOf(0.1, 2.0);
    std::uniform_real_distribution<double> extraOf(0.0, 4.0);
    std::ofstream file;
    if (out != nullptr)
        file.open(out);
    file.precision(17);
    for (int i = 0; i < 200; ++i)
    {
        const double spacing = std::round(spacingOf(random) * 10000.0) / 10000.0;
        const double rod = std::round((spacing + extraOf(random)) * 10000.0) / 10000.0;
        writeRod(spacing, rod, 0.01);
        const HipCoordPointC first(1000.0 + 100.0 * unit(random), 2000.0 + 100.0 * unit(random), 50.0 + unit(random));
        const HipCoordPointC second(first.easting + unit(random), first.northing + unit(random),
                                    first.height + unit(random));
        HipCalcT calc;
        calc.setMeasuredPoint(0, first);
        const bool result = calc.setMeasuredPoint(1, second);
        if (!file.is_open())
            continue;
        file << text(76) << ' ' << first.easting << ' ' << first.northing << ' ' << first.height << ' '
             << second.easting << ' ' << second.northing << ' ' << second.height << ' ' << (result ? 1 : 0);
        if (result)
            file << ' ' << calc.getTipPoint().easting << ' ' << calc.getTipPoint().northing << ' '
                 << calc.getTipPoint().height << ' ' << calc.getSpacingDifference();
        file << '\n';
    }
}
} // namespace
