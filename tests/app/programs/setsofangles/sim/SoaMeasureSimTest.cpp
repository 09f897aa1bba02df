// Measuring sets of angles on the simulated instrument behind the real
// device services: every pointing read twice in both faces with the face
// prompts closed by the telescope itself, the cycle checks, the results of
// the targets, the readings that disagree, the misclosure, the record key
// without a distance and the restart of an unfinished cycle. The boxes that
// come up are answered by a scripted queue, which also notes each box.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/framework/DialogAdgC.h"
#include "../../height/sim/SimProgramFixture.h"
#include "app/framework/DevFacade.h"
#include "app/framework/EventQueueIC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/MeasurementEvtC.h"
#include "app/programs/traverse/setsofangles/SoaApplC.h"
#include "app/programs/traverse/setsofangles/SoaMeasureDlgC.h"
#include "app/programs/traverse/setsofangles/SoaSubMenuDlgC.h"
#include "app/programs/traverse/setsofangles/SoaWorkDataC.h"
#include "app/services/ProgramRecordWriters.h"
#include "app/storage/FSSoaMeasC.h"
#include "app/storage/FSSoaMeasIteratorC.h"
#include "app/storage/FSSoaResultC.h"
#include "app/storage/FSSoaResultForCycleIteratorC.h"
#include "app/storage/FSSoaResultIteratorC.h"
#include "app/storage/FSStorageC.h"

namespace
{
constexpr const char* SOA_JOB = "SETS";
constexpr double SOA_TURN = 2.0 * 3.14159265358979323846;

std::string narrow(const FixStringT& wide)
{
    char buffer[64] = {};
    wide.toNarrow(buffer, sizeof buffer);
    return buffer;
}

// The events the boxes wait for, each made when a box asks for it (so the
// telescope can be turned just then); the box on top at each ask noted.
class ScriptedQueueC : public EventQueueIC
{
public:
    void push(EventC* event) override { delete event; }
    bool isEmpty() const override { return false; }
    EventC* pop() override
    {
        DialogAdgC* shown = top ? top() : nullptr;
        const int id = shown != nullptr ? shown->getId() : 0;
        if (seen.empty() || seen.back() != id)
            seen.push_back(id);
        if (steps.empty())
        {
            // Nothing scripted: escape; a box that ignores it ends the test.
            if (++unscripted > 20)
            {
                ADD_FAILURE() << "box " << id << " waits for an event nobody scripted";
                std::fflush(stdout);
                std::_Exit(1);
            }
            return new KeyEvtC(KEY_ESC, char16_t(0xFFFF));
        }
        std::function<EventC*()> step = steps.front();
        steps.pop_front();
        return step();
    }
    std::deque<std::function<EventC*()>> steps;
    std::vector<int> seen;
    std::function<DialogAdgC*()> top;
    int unscripted = 0;
};

class SoaMeasureSimTest : public SimProgramFixture
{
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(m_root.host("Internal Memory/DB"));
        ASSERT_NO_FATAL_FAILURE(startWithScene(SIM_BACKSIGHT_SCENE));
        ASSERT_NO_FATAL_FAILURE(storeJob(SOA_JOB));
        ASSERT_EQ(devSetSysAscii(913, SOA_JOB), 0);
        ASSERT_EQ(devSetStatus(76, 0), 0);
        ASSERT_NO_FATAL_FAILURE(startDisplay());
        EventQueueIC::install(&m_script);
        m_script.top = [this] { return top(); };
        SoaWorkDataC::getInstance()->reinitialise();
    }
    void TearDown() override
    {
        EventQueueIC::install(&m_pending);
        SimProgramFixture::TearDown();
        SoaWorkDataC::getInstance()->reinitialise();
    }
    static FixStringT fix(const char* narrow)
    {
        FixStringT s;
        s.assignNarrow(narrow);
        return s;
    }
    SoaWorkDataC& work() { return *SoaWorkDataC::getInstance(); }

    // Station S1 on targets A, B, C with generous limits, the program on its
    // measuring dialog.
    void startMeasuring(int closure, int cycles, double hzLimit = 20.0)
    {
        FSRecordRefT ref;
        storeSetsStationInfo(ref, fix(SOA_JOB), fix("S1"), 1.55, 3, cycles, static_cast<std::int16_t>(closure), 1.0);
        ASSERT_TRUE(ref.isValid());
        const char* ids[] = {"A", "B", "C"};
        for (int t = 1; t <= 3; ++t)
        {
            storeSetsTargetInfo(ref, fix(SOA_JOB), fix("S1"), fix(ids[t - 1]), 1.6, t);
            ASSERT_TRUE(ref.isValid());
        }
        SoaLimitsT limits;
        for (double& v : limits.values)
            v = hzLimit;
        limits.values[SoaLimitsT::SD_DIF] = 0.005;
        limits.values[SoaLimitsT::SD_DIF_C] = 0.005;
        work().setLimits(limits);
        work().setStation(fix("S1"));
        work().setTargetCount(3);
        work().setCycleCount(static_cast<std::uint16_t>(cycles));
        work().setClosureMode(static_cast<std::uint16_t>(closure));
        work().setTargetsSet(true);
        m_appl = new SoaApplC();
        ASSERT_EQ(m_quill->startApplication(m_appl), 0);
        ASSERT_TRUE(m_appl->switchDialog(SoaApplC::KIND_MEASURE));
        ASSERT_EQ(topId(), SoaMeasureDlgC::DIALOG_ID);
    }
    // Turns the telescope by arc seconds in Hz and waits for its angles.
    void turnBy(double seconds)
    {
        const std::uint64_t from = m_board->angleLines();
        m_board->turn(seconds * SOA_TURN / 1296000.0, 0.0);
        ASSERT_TRUE(eventually([&] { return m_board->angleLines() >= from + 3; }));
    }
    SoaMeasureDlgC* measure() { return dynamic_cast<SoaMeasureDlgC*>(top()); }

    // The face box answered by turning the telescope onto the target in
    // that face and reporting a measurement.
    void turnTo(const char* id, bool faceTwo)
    {
        m_script.steps.push_back([this, id, faceTwo]() -> EventC* {
            aim(id, faceTwo);
            return new MeasurementEvtC();
        });
    }
    void key(std::int32_t code)
    {
        m_script.steps.push_back([code]() -> EventC* { return new KeyEvtC(code, char16_t(0xFFFF)); });
    }
    // Softkey "All" twice at the target: one pointing.
    void pointAt(const char* id, bool faceTwo)
    {
        aim(id, faceTwo);
        ASSERT_TRUE(pressSoftkey(SoaMeasureDlgC::KEY_ALL)) << id;
        ASSERT_TRUE(pressSoftkey(SoaMeasureDlgC::KEY_ALL)) << id;
    }
    template <class IteratorT, class RecordT>
    std::vector<RecordT> stored()
    {
        std::vector<RecordT> out;
        IteratorT it;
        it.setWrapAround(false);
        if (!it.open(SOA_JOB, false) || it.getCount() <= 0)
            return out;
        do
        {
            FSRecordRefT ref;
            it.getCurrentRef(ref);
            RecordT r;
            if (r.load(ref))
                out.push_back(r);
        } while (it.next());
        return out;
    }
    std::vector<FSSoaMeasC> pointings() { return stored<FSSoaMeasIteratorC, FSSoaMeasC>(); }
    // The circle reading of a target in face I, as the instrument shows it.
    double circle(const char* id)
    {
        double hz = 0.0;
        double v = 0.0;
        m_board->direction(*m_scene.target(id), hz, v);
        return hz;
    }

    ScriptedQueueC m_script;
    SoaApplC* m_appl = nullptr;
};

TEST_F(SoaMeasureSimTest, TwoCyclesWithoutClosingGiveTheTargetsResults)
{
    ASSERT_NO_FATAL_FAILURE(startMeasuring(1, 2));
    for (int cycle = 1; cycle <= 2; ++cycle)
    {
        EXPECT_EQ(measure()->getShownCycle(), cycle);
        aim("A", false);
        ASSERT_TRUE(pressSoftkey(SoaMeasureDlgC::KEY_ALL));
        ASSERT_TRUE(pressSoftkey(SoaMeasureDlgC::KEY_ALL));
        EXPECT_EQ(work().getCurrentPointing(), 2);
        pointAt("B", false);
        // After target 3 of face I the face prompt comes at once.
        turnTo("C", true);
        pointAt("C", false);
        EXPECT_EQ(work().getFace(), 1);
        EXPECT_EQ(work().getCurrentPointing(), 4);
        EXPECT_EQ(narrow(measure()->getTargetId()), "C");
        pointAt("C", true);
        EXPECT_EQ(narrow(measure()->getTargetId()), "B");
        pointAt("B", true);
        // The end of the cycle: its checks (button), then face I again, or
        // at the end the note of the finished run.
        key(KEY_SOFT1);
        if (cycle == 1)
            turnTo("A", false);
        pointAt("A", true);
    }
    for (int box : {31660, 31661, 31659})
        EXPECT_NE(std::find(m_script.seen.begin(), m_script.seen.end(), box), m_script.seen.end()) << box;
    // Back on the sub-menu; 2 cycles x 6 pointings stored, the results of
    // the three targets, no cycle result left.
    EXPECT_EQ(topId(), SoaSubMenuDlgC::DIALOG_ID);
    const std::vector<FSSoaMeasC> measured = pointings();
    ASSERT_EQ(measured.size(), 12u);
    for (const FSSoaMeasC& p : measured)
    {
        EXPECT_STREQ(p.m_id1, "S1");
        EXPECT_EQ(p.m_number3, 0);
        for (double v : {p.m_angle1, p.m_angle2, p.m_angle3, p.m_angle4, p.m_value5, p.m_value6})
            EXPECT_LT(v, INVALID_DOUBLE);
    }
    EXPECT_TRUE((stored<FSSoaResultForCycleIteratorC, FSSoaResultForCycleC>().empty()));
    const std::vector<FSSoaResultC> results = stored<FSSoaResultIteratorC, FSSoaResultC>();
    ASSERT_EQ(results.size(), 3u);
    const char* ids[] = {"A", "B", "C"};
    for (int t = 0; t < 3; ++t)
    {
        EXPECT_STREQ(results[t].m_id2, ids[t]);
        double expected = std::remainder(circle(ids[t]) - circle("A"), SOA_TURN);
        if (expected < 0.0)
            expected += SOA_TURN;
        EXPECT_NEAR(std::remainder(results[t].m_result1 - expected, SOA_TURN), 0.0, 2e-5) << ids[t];
        EXPECT_EQ(results[t].m_result7, 1.55);
        EXPECT_EQ(results[t].m_result8, 1.6);
    }
}

TEST_F(SoaMeasureSimTest, ClosingPointingsRunZeroBackwardsAndAMisclosureRestartsTheFace)
{
    ASSERT_NO_FATAL_FAILURE(startMeasuring(0, 1, 5.0));
    SoaLimitsT limits = work().getLimits();
    limits.values[SoaLimitsT::MIS_CL] = 1.0;
    work().setLimits(limits);
    pointAt("A", false);
    pointAt("B", false);
    pointAt("C", false);
    // Closure mode 0: the closing pointing on target 1 comes next, no prompt.
    EXPECT_EQ(work().getFace(), 0);
    EXPECT_FALSE(work().isClosingDone());
    EXPECT_EQ(narrow(measure()->getTargetId()), "A");
    // Pointed 3" off target 1 (limit 1"): the misclosure note, the cycle
    // again.
    aim("A", false);
    turnBy(3.0);
    ASSERT_TRUE(pressSoftkey(SoaMeasureDlgC::KEY_ALL));
    ASSERT_TRUE(pressSoftkey(SoaMeasureDlgC::KEY_ALL));
    EXPECT_NE(std::find(m_script.seen.begin(), m_script.seen.end(), 31667), m_script.seen.end());
    EXPECT_EQ(work().getCurrentPointing(), 1);
    EXPECT_EQ(work().getFace(), 0);
    EXPECT_TRUE(work().isClosingDone());
    EXPECT_EQ(work().getPointing(1).m_number3, 1);
    // Again, closed properly: the prompt, then face II starts with "zero",
    // then 3, 2, 1.
    pointAt("A", false);
    pointAt("B", false);
    pointAt("C", false);
    turnTo("A", true);
    pointAt("A", false);
    EXPECT_EQ(work().getFace(), 1);
    EXPECT_EQ(work().getCurrentPointing(), 5);
    EXPECT_EQ(narrow(measure()->getTargetId()), "A");
    pointAt("A", true);
    EXPECT_STREQ(work().getPointing(5).m_id2, "zero");
    EXPECT_STREQ(work().getPointing(4).m_id2, "zero");
    EXPECT_EQ(narrow(measure()->getTargetId()), "C");
    pointAt("C", true);
    EXPECT_EQ(narrow(measure()->getTargetId()), "B");
    pointAt("B", true);
    EXPECT_EQ(narrow(measure()->getTargetId()), "A");
    key(KEY_SOFT1);
    pointAt("A", true);
    EXPECT_EQ(topId(), SoaSubMenuDlgC::DIALOG_ID);
    const std::vector<FSSoaMeasC> measured = pointings();
    ASSERT_EQ(measured.size(), 8u);
    const char* order[] = {"A", "B", "C", "zero", "zero", "C", "B", "A"};
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_STREQ(measured[i].m_id2, order[i]) << i;
        EXPECT_EQ(measured[i].m_number2, i < 4 ? 0 : 1) << i;
    }
}

TEST_F(SoaMeasureSimTest, ReadingsThatDisagreeAndTheRecordKeyWithoutADistance)
{
    ASSERT_NO_FATAL_FAILURE(startMeasuring(1, 1, 3.0));
    aim("A", false);
    ASSERT_TRUE(pressSoftkey(SoaMeasureDlgC::KEY_ALL));
    // 6" off (limit 3"): the note, the newer reading becomes the first.
    turnBy(6.0);
    ASSERT_TRUE(pressSoftkey(SoaMeasureDlgC::KEY_ALL));
    EXPECT_NE(std::find(m_script.seen.begin(), m_script.seen.end(), 31658), m_script.seen.end());
    const double newer = work().getReading(0).m_hz;
    EXPECT_NEAR(std::remainder(newer - circle("A") - 6.0 * SOA_TURN / 1296000.0, SOA_TURN), 0.0, 3e-6);
    EXPECT_EQ(work().getReading(1).m_valid, 0);
    EXPECT_EQ(work().getCurrentPointing(), 1);
    EXPECT_EQ(work().getPointing(1).m_number3, 1);
    // The record key with status 160 at 0: nothing recorded, the distance
    // emptied.
    ASSERT_TRUE(pressSoftkey(SoaMeasureDlgC::KEY_DIST));
    EXPECT_LT(measure()->getSlopeDistance(), INVALID_DOUBLE);
    ASSERT_EQ(devSetStatus(160, 0), 0);
    ASSERT_TRUE(pressSoftkey(SoaMeasureDlgC::KEY_RECORD));
    EXPECT_EQ(measure()->getSlopeDistance(), INVALID_DOUBLE);
    EXPECT_EQ(work().getReading(0).m_hz, newer);
    EXPECT_EQ(work().getReading(1).m_valid, 0);
}

TEST_F(SoaMeasureSimTest, LeavingInCycleTwoRestartsItAndKeepsCycleOne)
{
    ASSERT_NO_FATAL_FAILURE(startMeasuring(1, 2));
    pointAt("A", false);
    pointAt("B", false);
    turnTo("C", true);
    pointAt("C", false);
    pointAt("C", true);
    pointAt("B", true);
    key(KEY_SOFT1);
    turnTo("A", false);
    pointAt("A", true);
    ASSERT_EQ(work().getCurrentCycle(), 2);
    pointAt("A", false);
    // Escape, answered yes: the sub-menu.
    key(KEY_SOFT1);
    deliver(new KeyEvtC(KEY_ESC, char16_t(0xFFFF)));
    ASSERT_EQ(topId(), SoaSubMenuDlgC::DIALOG_ID);
    // Measuring again: cycle 2 from pointing 1, cycle 1 kept in the job.
    ASSERT_TRUE(pressSoftkey(SoaSubMenuDlgC::FIRST_SOFTKEY + 2));
    ASSERT_EQ(topId(), SoaMeasureDlgC::DIALOG_ID);
    EXPECT_EQ(measure()->getShownCycle(), 2);
    EXPECT_EQ(work().getCurrentPointing(), 1);
    EXPECT_EQ(work().getPointing(1).m_number3, 1);
    EXPECT_LT(work().getTarget(1).m_value, INVALID_DOUBLE);
    const std::vector<FSSoaMeasC> measured = pointings();
    ASSERT_EQ(measured.size(), 6u);
    for (const FSSoaMeasC& p : measured)
        EXPECT_EQ(p.m_set, 1);
}
} // namespace
