// The checks of the sets-of-angles program against its nine limits: the two
// readings of a pointing, the misclosure, the spreads within a cycle and the
// checks of one target over the stored cycle results with their flags.
#include <gtest/gtest.h>

#include "SoaFixture.h"

namespace
{
using namespace soatest;

class SoaChecksTest : public SoaFixture
{
protected:
    void SetUp() override
    {
        SoaFixture::SetUp();
        // Every limit 1" (1 mm for the distances) unless a case sets it.
        SoaLimitsT limits;
        for (double& v : limits.values)
            v = 1.0;
        limits.values[SoaLimitsT::SD_DIF] = 0.001;
        limits.values[SoaLimitsT::SD_DIF_C] = 0.001;
        work().setLimits(limits);
    }
    void limit(int role, double value)
    {
        SoaLimitsT limits = work().getLimits();
        limits.values[role] = value;
        work().setLimits(limits);
    }
    void entry(int target, double hz1, double hz2, double twoC, double index)
    {
        FSSoaResultForCycleC r;
        r.m_value1 = hz1;
        r.m_value2 = hz2;
        r.m_value11 = twoC;
        r.m_value12 = index;
        work().storeCycleResult(target, r);
    }
};

TEST_F(SoaChecksTest, TwoReadingsOfAPointing)
{
    const double second = 4.848136811095356e-06;
    struct CaseT
    {
        const char* what;
        int kind; // 0 Hz, 1 V, 2 slope distance
        double a, b;
        int expected;
    } cases[] = {
        {"Hz across north, folded", 0, 0.000001, 6.283185, 1},
        {"Hz just over 1\"", 0, 1.0, 1.0 + 1.01 * second, 0},
        {"Hz equal to the limit", 0, 0.0, second, 1},
        {"V not folded", 1, 0.1, 6.2, 0},
        {"V equal to the limit", 1, second, 0.0, 1},
        {"V beyond", 1, 0.5, 0.5 + 1.01 * second, 0},
        {"distance within", 2, 10.0, 10.0005, 1},
        {"distance beyond", 2, 10.0, 10.0011, 0},
    };
    for (const CaseT& c : cases)
    {
        const int got = c.kind == 0   ? work().checkHzReadings(c.a, c.b)
                        : c.kind == 1 ? work().checkVReadings(c.a, c.b)
                                      : work().checkSdReadings(c.a, c.b);
        EXPECT_EQ(got, c.expected) << c.what;
    }
    // The limit is read at the moment of the check.
    limit(SoaLimitsT::HZ_DIFF, 3.0);
    EXPECT_EQ(work().checkHzReadings(1.0, 1.0 + 2.0 * second), 1);
}

TEST_F(SoaChecksTest, MisclosureOfEachFaceAcrossNorth)
{
    work().setTargetCount(3);
    work().setClosureMode(0);
    limit(SoaLimitsT::MIS_CL, 2.0);
    entry(1, dms(359, 59, 59.5), dms(180, 0, 0), 0, 0);
    entry(4, dms(0, 0, 1.0), dms(180, 0, 3), 0, 0);
    EXPECT_EQ(work().checkMisclosure(0), 1);
    EXPECT_EQ(work().checkMisclosure(1), 0);
    // Face II within, face I now beyond.
    entry(4, dms(0, 0, 1.6), dms(180, 0, 1), 0, 0);
    EXPECT_EQ(work().checkMisclosure(0), 0);
    EXPECT_EQ(work().checkMisclosure(1), 1);
}

TEST_F(SoaChecksTest, SpreadsWithinACycle)
{
    const double s = arcsec(1.0);
    work().setTargetCount(3);
    // Closure mode 0: the 2C spread takes the closing entry 4, the index
    // spread stops at target 3.
    work().setClosureMode(0);
    entry(1, 0, 0, 0.0, 0.0);
    entry(2, 0, 0, 0.2 * s, 0.2 * s);
    entry(3, 0, 0, 0.4 * s, 0.4 * s);
    entry(4, 0, 0, 3.0 * s, 30.0 * s);
    EXPECT_EQ(work().checkCollimationSpread(), 4);
    EXPECT_EQ(work().checkIndexSpread(), 0);
    work().setClosureMode(1);
    EXPECT_EQ(work().checkCollimationSpread(), 0);
    // The entry farthest from the mean; a tie goes to the lower number.
    entry(2, 0, 0, 2.0 * s, -1.5 * s);
    EXPECT_EQ(work().checkCollimationSpread(), 2);
    EXPECT_EQ(work().checkIndexSpread(), 2);
    const double limitSecond = 4.848136811095356e-06;
    entry(1, 0, 0, -limitSecond, 0);
    entry(2, 0, 0, limitSecond, 0);
    entry(3, 0, 0, 0.0, 0);
    EXPECT_EQ(work().checkCollimationSpread(), 1);
    // A spread equal to its limit passes.
    limit(SoaLimitsT::HZ_2C_DIF, 2.0);
    EXPECT_EQ(work().checkCollimationSpread(), 0);
}

TEST_F(SoaChecksTest, BetweenCyclesFromTheStoredResultsWithTheirFlags)
{
    const double s = arcsec(1.0);
    storeStation("S1", 1.5, 3, 3, 1);
    work().setStation(fix("S1"));
    work().setTargetCount(3);
    work().setCycleCount(3);
    // Target 2: cycle 3 off in direction; target 3: cycle 1 off in distance.
    for (int c = 1; c <= 3; ++c)
    {
        storeCycle("S1", 1, c, 0.0, 0.01, 50.0);
        storeCycle("S1", 2, c, 1.0 + (c == 3 ? 3.0 * s : 0.0), 0.02, 60.0);
        storeCycle("S1", 3, c, 2.0, 0.03, 70.0 + (c == 1 ? 0.005 : 0.0));
    }
    // Another station's results must not count.
    storeCycle("S10", 2, 1, 3.0, 0.5, 1.0);
    EXPECT_EQ(work().checkHzBetweenCycles(1), 0);
    EXPECT_EQ(work().checkHzBetweenCycles(2), 3);
    EXPECT_EQ(work().checkVBetweenCycles(2), 0);
    EXPECT_EQ(work().checkSdBetweenCycles(3), 1);
    for (int c = 1; c <= 3; ++c)
        for (int t = 1; t <= 3; ++t)
        {
            const bool hz = c == 3 && t == 2;
            const bool sd = c == 1 && t == 3;
            EXPECT_EQ(work().getOutOfTolFlag(c, t, SoaAvgOutOfTolInfoC::FLAG_HZ), hz) << c << "/" << t;
            EXPECT_EQ(work().getOutOfTolFlag(c, t, SoaAvgOutOfTolInfoC::FLAG_SD), sd) << c << "/" << t;
            EXPECT_EQ(work().getOutOfTolFlag(c, t, SoaAvgOutOfTolInfoC::FLAG_ANY), hz || sd) << c << "/" << t;
            EXPECT_FALSE(work().getOutOfTolFlag(c, t, SoaAvgOutOfTolInfoC::FLAG_V));
        }
}

TEST_F(SoaChecksTest, TargetOneFailingFlagsTheWholeCycleAndDirectionsFoldAcrossNorth)
{
    const double s = arcsec(1.0);
    storeStation("S1", 1.5, 3, 2, 1);
    work().setStation(fix("S1"));
    work().setTargetCount(3);
    work().setCycleCount(3);
    limit(SoaLimitsT::HZ_DIF_C, 3.0);
    // Target 2 reads 359°59'59" in one cycle and 0°00'01" in the other: 2".
    storeCycle("S1", 2, 1, dms(359, 59, 59), 0.0, 10.0);
    storeCycle("S1", 2, 2, dms(0, 0, 1), 0.0, 10.0);
    EXPECT_EQ(work().checkHzBetweenCycles(2), 0);
    // Target 1's elevation off in cycle 2 (1" limit): every target flagged.
    storeCycle("S1", 1, 1, 0.0, 0.0, 10.0);
    storeCycle("S1", 1, 2, 0.0, 1.5 * s, 10.0);
    storeCycle("S1", 1, 3, 0.0, 0.0, 10.0);
    EXPECT_EQ(work().checkVBetweenCycles(1), 2);
    for (int t = 1; t <= 3; ++t)
    {
        EXPECT_TRUE(work().getOutOfTolFlag(2, t, SoaAvgOutOfTolInfoC::FLAG_V)) << t;
        EXPECT_TRUE(work().getOutOfTolFlag(2, t, SoaAvgOutOfTolInfoC::FLAG_ANY)) << t;
        EXPECT_FALSE(work().getOutOfTolFlag(1, t, SoaAvgOutOfTolInfoC::FLAG_ANY)) << t;
    }
    // A single cycle has no pair.
    work().setCycleCount(1);
    work().clearOutOfTolFlags();
    EXPECT_EQ(work().checkVBetweenCycles(1), 0);
    EXPECT_EQ(work().checkHzBetweenCycles(2), 0);
    EXPECT_FALSE(work().getOutOfTolFlag(1, 1, SoaAvgOutOfTolInfoC::FLAG_ANY));
}

TEST_F(SoaChecksTest, TheMeanOfTwoHzReadingsAcrossZero)
{
    struct CaseT
    {
        double a, b, mean;
    } cases[] = {
        {6.2831800, 0.0000050, (6.2831800 + 0.0000050 + 6.28318530717958) / 2.0},
        {0.0000050, 6.2831800, (6.2831800 + 0.0000050 + 6.28318530717958) / 2.0},
        {6.2831850, 0.0000050, (6.2831850 + 0.0000050 + 6.28318530717958) / 2.0 - 6.28318530717958},
    };
    for (const CaseT& c : cases)
    {
        const double mean = SoaWorkDataC::meanOfHzReadings(c.a, c.b);
        EXPECT_NEAR(mean, c.mean, 1e-15) << c.a << " " << c.b;
        // Next to zero (or just below the full circle), never next to pi.
        EXPECT_TRUE(mean < 1e-5 || mean > 6.28318) << mean;
    }
    EXPECT_NEAR(SoaWorkDataC::meanOfHzReadings(1.0, 1.2), 1.1, 1e-15);
}
} // namespace
