// The run control of the sets-of-angles measuring on real job files: what a
// failed 2C check marks for measuring again and that a cycle is never
// written with the values it cleared, the reference direction of a closing
// pointing on both sides of zero, and a start with no cycle left, whose
// checks between cycles lead to a redo that reloads what the job holds.
#include <gtest/gtest.h>

#include <cmath>

#include "SoaFixture.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/MeasurementEvtC.h"
#include "app/programs/traverse/setsofangles/SoaMeasureDlgC.h"
#include "app/storage/FSSoaMeasIteratorC.h"

namespace
{
using namespace soatest;

class SoaRunControlTest : public SoaFixture
{
protected:
    void SetUp() override
    {
        SoaFixture::SetUp();
        ASSERT_EQ(devSetStatus(122, 0), 0);
    }
    void station(int targets, int cycles, int closure)
    {
        storeStation("S1", 1.5, targets, cycles, closure);
        for (int t = 1; t <= targets; ++t)
            storeTarget("S1", ("T" + std::to_string(t)).c_str(), 1.6, t);
        SoaLimitsT limits;
        for (double& v : limits.values)
            v = 5.0;
        limits.values[SoaLimitsT::SD_DIF] = 0.01;
        limits.values[SoaLimitsT::SD_DIF_C] = 0.01;
        work().setLimits(limits);
        work().setStation(fix("S1"));
        work().setTargetCount(static_cast<std::uint16_t>(targets));
        work().setCycleCount(static_cast<std::uint16_t>(cycles));
        work().setClosureMode(static_cast<std::uint16_t>(closure));
        work().setTargetsSet(true);
    }
    // Every position of the cycle measured; the faces of target entry t at
    // Hz (face II half a turn on, 2C given), zenith 90° and 270°, 50 m.
    void measuredCycle(int entries, const std::vector<double>& hz, const std::vector<double>& twoC)
    {
        const double pi = 3.14159265358979;
        for (int p = 1; p <= 2 * entries; ++p)
        {
            FSSoaMeasC m;
            std::strcpy(m.m_id1, "S1");
            m.m_set = 1;
            m.m_number2 = p > entries ? 1 : 0;
            m.m_number3 = 0;
            m.m_angle1 = m.m_angle2 = 1.0;
            m.m_angle3 = m.m_angle4 = 1.5;
            m.m_value5 = m.m_value6 = 50.0;
            work().storePointing(p, m);
        }
        for (int t = 1; t <= entries; ++t)
        {
            FSSoaResultForCycleC r;
            std::strcpy(r.m_id, "S1");
            r.m_cycle = 1;
            r.m_number2 = t;
            r.m_value1 = hz[t - 1];
            r.m_value2 = std::fmod(hz[t - 1] + pi - twoC[t - 1], 2.0 * pi);
            r.m_value5 = 1.5707963267948966;
            r.m_value6 = 4.71238898038469;
            r.m_value8 = r.m_value9 = 50.0;
            work().storeCycleResult(t, r);
            work().combineFaces(t);
        }
        work().setFace(1);
    }
    static int storedPointings()
    {
        return static_cast<int>(stored<FSSoaMeasIteratorC, FSSoaMeasC>().size());
    }
};

TEST_F(SoaRunControlTest, AFailedCollimationSpreadMarksItsTableAndEscapeKeepsTheRedo)
{
    struct CaseT
    {
        int worst;
        std::vector<int> marked;
    } cases[] = {
        {2, {1, 2, 5, 6}},
        {1, {1, 2, 3, 4, 5, 6}},
    };
    for (const CaseT& c : cases)
    {
        freshWorkData();
        station(3, 2, 1);
        SoaMeasureDlgC dialog(nullptr);
        std::vector<double> twoC = {0.0, 0.0, 0.0};
        twoC[c.worst - 1] = arcsec(20.0);
        measuredCycle(3, {0.0, 1.0, 2.0}, twoC);
        // Escape at the cycle check; then face I is asked for.
        pushKey(KEY_ESC);
        push(new MeasurementEvtC());
        dialog.advance(6);
        for (int p = 1; p <= 6; ++p)
        {
            const bool marked = std::find(c.marked.begin(), c.marked.end(), p) != c.marked.end();
            EXPECT_EQ(work().getPointing(p).m_number3, marked ? 1 : 0) << c.worst << " at " << p;
            EXPECT_EQ(work().isPointingGroupUnset(p, SoaWorkDataC::GROUP_HZ), marked ? 1 : 0) << p;
            EXPECT_EQ(work().isPointingGroupUnset(p, SoaWorkDataC::GROUP_V), 0) << p;
        }
        EXPECT_EQ(work().getCurrentPointing(), 1);
        EXPECT_EQ(work().getFace(), 0);
        EXPECT_EQ(work().getCurrentCycle(), 1);
        EXPECT_EQ(work().getCyclePending(1), 1);
        // Nothing written with the cleared values.
        EXPECT_EQ(storedPointings(), 0);
        EXPECT_TRUE(cycleResults().empty());
        EXPECT_TRUE(drainPending().empty());
    }
}

TEST_F(SoaRunControlTest, TheClosingReferenceAcrossZeroIsTheMeanAngle)
{
    station(2, 2, 0);
    SoaMeasureDlgC dialog(nullptr);
    // Target 1 at 359°59'59", its closing pointing at 0°00'01", target 2 at
    // 90°: the reference is 0°, target 2 reduces to 90°, not 270°.
    measuredCycle(3, {dms(359, 59, 59), dms(90, 0, 0), dms(0, 0, 1)}, {0.0, 0.0, 0.0});
    pushKey(KEY_SOFT1);
    push(new MeasurementEvtC());
    dialog.advance(6);
    EXPECT_TRUE(drainPending().empty());
    // Cycle 1 written: six pointings, three cycle results.
    EXPECT_EQ(storedPointings(), 6);
    const std::vector<FSSoaResultForCycleC> results = cycleResults();
    ASSERT_EQ(results.size(), 3u);
    for (const FSSoaResultForCycleC& r : results)
    {
        EXPECT_EQ(r.m_cycle, 1);
        if (r.m_number2 == 2)
            EXPECT_NEAR(r.m_value4, dms(90, 0, 0), 1e-12);
        else
            EXPECT_EQ(r.m_value4, 0.0) << r.m_number2;
    }
    EXPECT_EQ(work().getCurrentCycle(), 2);
    EXPECT_EQ(work().getCyclePending(1), 0);
}

TEST_F(SoaRunControlTest, AStartWithNoCycleLeftChecksAgainAndRedoesWhatFailed)
{
    station(2, 3, 1);
    // Three stored cycles, target 2's direction off in cycle 2; the
    // pointings of cycle 2 were never stored.
    for (int c = 1; c <= 3; ++c)
    {
        storeCycle("S1", 1, c, 0.0, 0.01, 40.0);
        storeCycle("S1", 2, c, 1.0 + (c == 2 ? arcsec(30.0) : 0.0), 0.02, 60.0);
    }
    for (int c = 1; c <= 3; ++c)
        work().setCyclePending(c, 0);
    for (int round = 1; round <= 2; ++round)
    {
        work().setStarted(false);
        SoaMeasureDlgC dialog(nullptr);
        EXPECT_EQ(dialog.getShownCycle(), 3) << round;
        // On activation: the pairs box (its button), the redo question (yes),
        // then face I.
        pushKey(KEY_SOFT1);
        pushKey(KEY_SOFT1);
        push(new MeasurementEvtC());
        dialog.activate();
        EXPECT_TRUE(drainPending().empty()) << round;
        // The list holds cycle 2 once, however often it fails.
        ASSERT_EQ(work().getRedoCount(), 1) << round;
        EXPECT_EQ(work().getRedoCycle(0), 2);
        EXPECT_TRUE(work().isRedoMode());
        EXPECT_EQ(work().getCurrentCycle(), 2);
        EXPECT_EQ(work().getCurrentPointing(), 1);
        // Nothing stored to reload: every position unset and to measure.
        for (int p = 1; p <= 4; ++p)
        {
            EXPECT_EQ(work().getPointing(p).m_number3, 1) << p;
            for (int g = 0; g < 3; ++g)
                EXPECT_EQ(work().isPointingGroupUnset(p, g), 1) << p;
        }
        // Cycle 2's stored results are gone, the others stay.
        for (const FSSoaResultForCycleC& r : cycleResults())
            EXPECT_NE(r.m_cycle, 2);
        EXPECT_EQ(cycleResults().size(), 4u);
        // Stored again for the next round.
        storeCycle("S1", 1, 2, 0.0, 0.01, 40.0);
        storeCycle("S1", 2, 2, 1.0 + arcsec(30.0), 0.02, 60.0);
        work().setRedoMode(false);
    }
}

TEST_F(SoaRunControlTest, EightTargetsWithClosingUseAllEighteenPositions)
{
    station(8, 1, 0);
    SoaMeasureDlgC dialog(nullptr);
    // Face I: 1..8 and the closing pointing on target 1; face II backwards
    // from the closing pointing to target 1.
    const char* shown[] = {"T1", "T2", "T3", "T4", "T5", "T6", "T7", "T8", "T1",
                           "T1", "T8", "T7", "T6", "T5", "T4", "T3", "T2", "T1"};
    work().setFace(1);
    int position = 1;
    for (int k = 1; k <= 18; ++k)
    {
        ASSERT_EQ(position, k);
        dialog.showCurrentTarget();
        char id[32] = {};
        dialog.getTargetId().toNarrow(id, sizeof id);
        EXPECT_STREQ(id, shown[k - 1]) << k;
        EXPECT_EQ(dialog.nextPointing(k), k < 18 ? 1 : 0) << k;
        position = work().getCurrentPointing();
        if (k == 18)
            EXPECT_EQ(position, 1);
    }
    EXPECT_STREQ(work().getTarget(9).m_id2, "zero");
}
} // namespace
