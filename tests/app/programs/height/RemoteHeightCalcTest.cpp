// The remote height's arithmetic: the base offsets of both modes, the
// remote heights and, for the stake-out, the zenith of the target point
// checked against the geometry of the reflector's vertical.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/programs/height/RemoteHeightCalcC.h"
#include "platform/CoreTypes.h"

namespace
{
using Calc = RemoteHeightCalcC;

TEST(RemoteHeightCalc, ModeZeroGivesHeightAboveBaseForUnchangedReflector)
{
    // Reference on a 1.5 m reflector 2.3 m below the instrument axis; the
    // aimed point 9.7 m above the axis: 12.0 m above the base.
    const double b0 = Calc::baseOffsetOnReflector(1.5, -2.3);
    EXPECT_DOUBLE_EQ(b0, -0.8);
    EXPECT_NEAR(Calc::remoteHeightOnReflector(9.7, b0, 1.5), 12.0, 1e-12);
    // With the same reflector height this is dH - dH_ref.
    EXPECT_NEAR(Calc::remoteHeightOnReflector(9.7, b0, 1.5), 9.7 - (-2.3), 1e-12);
}

TEST(RemoteHeightCalc, ModeOneUsesTheBaseHeightDifference)
{
    // Reflectorless reference 4.0 m above the axis, base 1.0 m below it:
    // the reference stands 5.0 m above the base.
    EXPECT_DOUBLE_EQ(Calc::referenceTargetHeight(4.0, -1.0), 5.0);
    EXPECT_DOUBLE_EQ(Calc::remoteHeightReflectorless(6.5, -1.0), 7.5);
}

TEST(RemoteHeightCalc, AnyMissingOperandLeavesTheResultUnset)
{
    const double x = INVALID_DOUBLE;
    EXPECT_EQ(Calc::baseOffsetOnReflector(1.5, x), x);
    EXPECT_EQ(Calc::baseOffsetOnReflector(x, 1.0), x);
    EXPECT_EQ(Calc::referenceTargetHeight(x, 1.0), x);
    EXPECT_EQ(Calc::remoteHeightOnReflector(1.0, x, 1.5), x);
    EXPECT_EQ(Calc::remoteHeightOnReflector(1.0, 1.0, x), x);
    EXPECT_EQ(Calc::remoteHeightReflectorless(x, 1.0), x);
    EXPECT_EQ(Calc::difference(5.0, x), x);
    EXPECT_EQ(Calc::stakeoutDistance(x, 1.5, 3.0), x);
    EXPECT_EQ(Calc::targetZenith(1.5, x, 1.0), x);
}

struct ZenithCase
{
    const char* name;
    double zenith;        // zenith angle to the reflector
    double slopeDistance; // to the reflector
    double u;             // reflector above the target (negative: below)
};

// The target on the reflector's vertical, seen from the instrument: its
// zenith from its own horizontal distance and height, independently of the
// triangle formula under test.
double zenithOnVertical(double zenith, double slopeDistance, double u)
{
    const double horizontal = slopeDistance * std::sin(zenith);
    const double height = slopeDistance * std::cos(zenith) - u;
    return std::atan2(horizontal, height);
}

class RemoteHeightTargetZenith : public ::testing::TestWithParam<ZenithCase>
{
};

TEST_P(RemoteHeightTargetZenith, MatchesThePointOnTheReflectorsVertical)
{
    const ZenithCase& c = GetParam();
    const double vt = Calc::targetZenith(c.zenith, c.slopeDistance, c.u);
    ASSERT_TRUE(isValidDouble(vt));
    EXPECT_NEAR(vt, zenithOnVertical(c.zenith, c.slopeDistance, c.u), 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RemoteHeightTargetZenith,
    ::testing::Values(ZenithCase{"TwoMetresBelow", 1.50, 30.0, 2.0}, ZenithCase{"ThreeMetresAbove", 1.50, 30.0, -3.0},
                      ZenithCase{"BelowLookingDown", 1.75, 12.0, 2.0}, ZenithCase{"AboveLookingUp", 1.20, 8.0, -3.0},
                      ZenithCase{"OnTheReflector", 1.40, 20.0, 0.0}),
    [](const ::testing::TestParamInfo<ZenithCase>& info) { return std::string(info.param.name); });

TEST(RemoteHeightCalc, StakeoutDistanceIsTheReflectorAboveTheTarget)
{
    // Aimed point 100.0, reflector 1.5: the reflector stands at 101.5,
    // 2.0 m above a target at 99.5 and 3.0 m below one at 104.5.
    EXPECT_DOUBLE_EQ(Calc::stakeoutDistance(100.0, 1.5, 99.5), 2.0);
    EXPECT_DOUBLE_EQ(Calc::stakeoutDistance(100.0, 1.5, 104.5), -3.0);
}

TEST(RemoteHeightCalc, TargetZenithUnsetWhenNoTriangleExists)
{
    // The target at the instrument itself: c = 0.
    EXPECT_EQ(Calc::targetZenith(0.0, 5.0, 5.0), INVALID_DOUBLE);
}
} // namespace
