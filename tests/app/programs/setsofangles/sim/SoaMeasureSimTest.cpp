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
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>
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
#include "app/programs/traverse/setsofangles/SoaExportDlgC.h"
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
#include "app/storage/FSTypes.h"
#include "app/storage/ISConnectionC.h"
#include "app/storage/ISDatabaseC.h"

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
        ASSERT_NO_FATAL_FAILURE(startWithScene(sceneText()));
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
    virtual std::string sceneText() const { return SIM_BACKSIGHT_SCENE; }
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
    void pointAt(const char* id, bool faceTwo, double offsetSeconds = 0.0)
    {
        aim(id, faceTwo);
        if (offsetSeconds != 0.0)
            turnBy(offsetSeconds);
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

TEST_F(SoaMeasureSimTest, ACycleThatCannotBeStoredStaysUntilTheRecordKeyStoresIt)
{
    // Both ends of a cycle: the next cycle follows (cycle 1), the run ends
    // (cycle 2). Each first finds the memory full, then the room freed.
    ASSERT_NO_FATAL_FAILURE(startMeasuring(1, 2));
    FSStorageC* storage = FSStorageC::getInstance();
    for (int cycle = 1; cycle <= 2; ++cycle)
    {
        SCOPED_TRACE("cycle " + std::to_string(cycle));
        pointAt("A", false);
        pointAt("B", false);
        turnTo("C", true);
        pointAt("C", false);
        pointAt("C", true);
        pointAt("B", true);
        key(KEY_SOFT1);
        storage->setMemoryFull(true);
        m_script.seen.clear();
        pointAt("A", true);
        // The memory box (answered by escape); nothing of the cycle in the
        // job, the cycle kept as measured, still to be written.
        EXPECT_NE(std::find(m_script.seen.begin(), m_script.seen.end(), 6700), m_script.seen.end());
        EXPECT_EQ(pointings().size(), 6u * static_cast<unsigned>(cycle - 1));
        EXPECT_EQ(topId(), SoaMeasureDlgC::DIALOG_ID);
        EXPECT_EQ(measure()->getShownCycle(), cycle);
        EXPECT_EQ(work().getCyclePending(cycle), 1);
        for (int p = 1; p <= 6; ++p)
            EXPECT_LT(work().getPointing(p).m_angle1, INVALID_DOUBLE) << p;
        // Still full: the record key fails again and keeps it again.
        ASSERT_TRUE(pressSoftkey(SoaMeasureDlgC::KEY_RECORD));
        EXPECT_EQ(pointings().size(), 6u * static_cast<unsigned>(cycle - 1));
        EXPECT_LT(work().getPointing(6).m_angle1, INVALID_DOUBLE);
        // Room again: the record key writes the cycle as it was measured,
        // and the run goes on.
        storage->setMemoryFull(false);
        if (cycle == 1)
            turnTo("A", false);
        ASSERT_TRUE(pressSoftkey(SoaMeasureDlgC::KEY_RECORD));
        EXPECT_EQ(pointings().size(), 6u * static_cast<unsigned>(cycle));
        if (cycle == 1)
        {
            EXPECT_EQ(work().getCyclePending(1), 0);
            EXPECT_EQ(measure()->getShownCycle(), 2);
        }
    }
    // The run complete, as without the full memory: 12 pointings, each once,
    // the results of the three targets, no cycle result left.
    EXPECT_EQ(topId(), SoaSubMenuDlgC::DIALOG_ID);
    const std::vector<FSSoaMeasC> measured = pointings();
    ASSERT_EQ(measured.size(), 12u);
    for (int cycle = 1; cycle <= 2; ++cycle)
    {
        const auto ofCycle = [&](const FSSoaMeasC& p) { return p.m_set == cycle; };
        EXPECT_EQ(std::count_if(measured.begin(), measured.end(), ofCycle), 6) << cycle;
    }
    EXPECT_TRUE((stored<FSSoaResultForCycleIteratorC, FSSoaResultForCycleC>().empty()));
    EXPECT_EQ((stored<FSSoaResultIteratorC, FSSoaResultC>().size()), 3u);
}

// The last cycle's key writes the cycle, the targets' results and the
// cycles' results gone in one transaction, and the run ends only with its
// commit: each write the medium refuses (a test trigger) shows the memory
// box, leaves the job as before the key and keeps the run as measured (no
// note of the finished run, the cycle to be stored by the record key).
TEST_F(SoaMeasureSimTest, ALastCycleWhoseWriteIsRefusedKeepsTheRunAndTheJobAsTheyWere)
{
    ASSERT_NO_FATAL_FAILURE(startMeasuring(1, 2));
    auto measureCycle = [&](bool firstFaceNext) {
        pointAt("A", false);
        pointAt("B", false);
        turnTo("C", true);
        pointAt("C", false);
        pointAt("C", true);
        pointAt("B", true);
        key(KEY_SOFT1);
        if (firstFaceNext)
            turnTo("A", false);
    };
    measureCycle(true);
    pointAt("A", true);
    ASSERT_EQ(measure()->getShownCycle(), 2);
    const std::size_t cycleResults = stored<FSSoaResultForCycleIteratorC, FSSoaResultForCycleC>().size();
    ASSERT_GT(cycleResults, 0u);
    measureCycle(false);

    std::string alias;
    int jobId = 0;
    ISConnectionC& connection = FSStorageC::getInstance()->getConnection();
    ASSERT_EQ(FSStorageC::getInstance()->getDatabase().lookupJob(SOA_JOB, FS_CONTENT_FIXPOINT, alias, jobId),
              ISDatabaseC::LOOKUP_OK);
    struct RowT
    {
        const char* what;
        const char* when; // the write refused
    };
    bool first = true;
    for (const RowT& row : {RowT{"a target's result", "INSERT ON {t} WHEN NEW.fs_itemtype = 108"},
                            RowT{"a cycle result's delete", "DELETE ON {t} WHEN OLD.fs_itemtype = 109"}})
    {
        SCOPED_TRACE(row.what);
        std::string when = row.when;
        when.replace(when.find("{t}"), 3, alias + ".fs_main");
        std::string error;
        ASSERT_EQ(connection.exec("CREATE TEMP TRIGGER soa_refused BEFORE " + when +
                                      " BEGIN SELECT RAISE(FAIL, 'failing medium'); END",
                                  &error),
                  ISConnectionC::RC_OK)
            << error;
        m_script.seen.clear();
        if (first)
            pointAt("A", true);
        else
            ASSERT_TRUE(pressSoftkey(SoaMeasureDlgC::KEY_RECORD));
        first = false;
        connection.exec("DROP TRIGGER IF EXISTS temp.soa_refused");
        EXPECT_EQ(std::count(m_script.seen.begin(), m_script.seen.end(), 6700), 1);
        EXPECT_EQ(std::count(m_script.seen.begin(), m_script.seen.end(), 31659), 0);
        EXPECT_FALSE(connection.isInTransaction());
        EXPECT_EQ(pointings().size(), 6u);
        EXPECT_TRUE((stored<FSSoaResultIteratorC, FSSoaResultC>().empty()));
        EXPECT_EQ((stored<FSSoaResultForCycleIteratorC, FSSoaResultForCycleC>().size()), cycleResults);
        EXPECT_EQ(topId(), SoaMeasureDlgC::DIALOG_ID);
        EXPECT_FALSE(measure()->isRunComplete());
        EXPECT_EQ(measure()->getShownCycle(), 2);
        EXPECT_EQ(work().getCyclePending(2), 1);
        for (int p = 1; p <= 6; ++p)
            EXPECT_LT(work().getPointing(p).m_angle1, INVALID_DOUBLE) << p;
    }

    // The medium takes it: the record key ends the run as without the
    // failures.
    m_script.seen.clear();
    ASSERT_TRUE(pressSoftkey(SoaMeasureDlgC::KEY_RECORD));
    EXPECT_NE(std::find(m_script.seen.begin(), m_script.seen.end(), 31659), m_script.seen.end());
    EXPECT_EQ(topId(), SoaSubMenuDlgC::DIALOG_ID);
    EXPECT_EQ(pointings().size(), 12u);
    EXPECT_TRUE((stored<FSSoaResultForCycleIteratorC, FSSoaResultForCycleC>().empty()));
    EXPECT_EQ((stored<FSSoaResultIteratorC, FSSoaResultC>().size()), 3u);
}

class SoaExportSimTest : public SoaMeasureSimTest
{
protected:
    void openExport()
    {
        // The stick plugged in.
        std::filesystem::create_directories(m_root.host("Hard Disk"));
        m_appl = new SoaApplC();
        ASSERT_EQ(m_quill->startApplication(m_appl), 0);
        ASSERT_TRUE(m_appl->switchDialog(SoaApplC::KIND_EXPORT));
        ASSERT_EQ(topId(), SoaExportDlgC::DIALOG_ID);
    }
    SoaExportDlgC* exporter() { return dynamic_cast<SoaExportDlgC*>(top()); }
    // One export of the kind (0 to 3) at the resolution (0 or 1); the box
    // that answered it.
    int exportKind(int kind, int resolution)
    {
        exporter()->getKindList().setSelectionAndInitial(static_cast<std::uint16_t>(kind));
        exporter()->getResolutionList().setSelectionAndInitial(static_cast<std::uint16_t>(resolution));
        key(KEY_SOFT1);
        m_script.seen.push_back(-1);
        EXPECT_TRUE(pressSoftkey(SoaExportDlgC::KEY_EXPORT));
        EXPECT_FALSE(exporter()->isExportRunning());
        return m_script.seen.back() != -1 ? m_script.seen.back() : 0;
    }
    std::string hostFile(const std::string& name)
    {
        std::ifstream in(m_root.host("Hard Disk/Soa/" + name), std::ios::binary);
        if (!in)
            return "<missing>";
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void storeRecords()
    {
        FSRecordRefT ref;
        storeSetsStationInfo(ref, fix(SOA_JOB), fix("S1"), 1.55, 3, 2, 0, 1234567.0);
        ASSERT_TRUE(ref.isValid());
        storeSetsTargetInfo(ref, fix(SOA_JOB), fix("S1"), fix("T1"), 1.6, 1);
        ASSERT_TRUE(ref.isValid());
        const double deg = 3.14159265358979323846 / 180.0;
        // 1 rad, -0.5 degrees, a face-II zenith of 270 degrees and
        // 45°00'59.99", which prints without rounding before printing.
        const double values[6] = {1.0, -0.5 * deg, 270.0 * deg, (45.0 + 59.99 / 3600.0) * deg, 123.4567891, 123.4567};
        storeSetsMeasurement(ref, fix(SOA_JOB), fix("S1"), fix("zero"), 2, 1, 0, values);
        ASSERT_TRUE(ref.isValid());
        const double result[8] = {150.25, INVALID_DOUBLE, INVALID_DOUBLE, INVALID_DOUBLE, 1.55, 1.6,
                                  -2.0 * deg, 10.0 * deg};
        storeSetsResult(ref, fix(SOA_JOB), fix("T1"), fix("S1"), result);
        ASSERT_TRUE(ref.isValid());
    }
    std::string stampOfTheMeasurement()
    {
        const std::vector<FSSoaMeasC> measured = pointings();
        if (measured.empty())
            return "";
        const TimeStampT& t = measured[0].getTimeStamp();
        char text[64];
        std::snprintf(text, sizeof text, "%d/%d/%d,%d:%d:%d", t.getDay(), t.getMonth(), t.getYear(), t.getHour(),
                      t.getMinute(), t.getSecond());
        return text;
    }
};

TEST_F(SoaExportSimTest, EachKindAsWholeLinesAtBothResolutions)
{
    ASSERT_NO_FATAL_FAILURE(storeRecords());
    ASSERT_NO_FATAL_FAILURE(openExport());
    EXPECT_EQ(exportKind(0, 0), 31713);
    EXPECT_EQ(hostFile("SETS.Stn"), "S1,1.550,3,2,0,1234567\r\n");
    EXPECT_EQ(exportKind(1, 0), 31713);
    EXPECT_EQ(hostFile("SETS.Tgt"), "S1,T1,1.600,1\r\n");
    EXPECT_EQ(exportKind(2, 0), 31713);
    const std::string stamp = stampOfTheMeasurement();
    EXPECT_EQ(hostFile("SETS.Meas"),
              "S1,zero,2,1,0,57.1745,-0.3000,270.0000,45.0060,123.4567891,123.4567000," + stamp + "\r\n");
    EXPECT_EQ(exportKind(2, 1), 31713);
    EXPECT_EQ(hostFile("SETS.Meas"),
              "S1,zero,2,1,0,57.17448,-0.30000,270.00000,45.00600,123.4567891,123.4567000," + stamp + "\r\n");
    EXPECT_EQ(exportKind(3, 1), 31713);
    EXPECT_EQ(hostFile("SETS.AvgRes"), "S1,T1,10.00000,-2.00000,150.2500000,1.550,1.600\r\n");
    // Nothing of the scratch file stays.
    EXPECT_FALSE(std::filesystem::exists(m_root.host("Hard Disk/data.tmp")));
}

TEST_F(SoaExportSimTest, NothingToExportAFullStickAndNoStickLeaveTheOlderFile)
{
    ASSERT_NO_FATAL_FAILURE(openExport());
    // No stick: its box answered 0 ends the export with nothing running, and
    // the next starts normally.
    std::filesystem::remove_all(m_root.host("Hard Disk"));
    m_script.steps.push_back([]() -> EventC* { return new KeyEvtC(KEY_ESC, char16_t(0xFFFF)); });
    m_script.seen.push_back(-1);
    ASSERT_TRUE(pressSoftkey(SoaExportDlgC::KEY_EXPORT));
    EXPECT_EQ(m_script.seen.back(), 6420);
    EXPECT_FALSE(exporter()->isExportRunning());
    EXPECT_FALSE(std::filesystem::exists(m_root.host("Hard Disk")));
    std::filesystem::create_directories(m_root.host("Hard Disk/Soa"));
    std::ofstream(m_root.host("Hard Disk/Soa/SETS.Meas"), std::ios::binary) << "older\r\n";
    // A job without records of the kind: the failure box, the older file.
    EXPECT_EQ(exportKind(2, 0), 31710);
    EXPECT_EQ(hostFile("SETS.Meas"), "older\r\n");
    // Records, but a stick too full for them: the same.
    ASSERT_NO_FATAL_FAILURE(storeRecords());
    std::filesystem::create_directories(m_root.host("sim"));
    std::ofstream(m_root.host("sim/stick.txt")) << "capacity 8\n";
    EXPECT_EQ(exportKind(2, 0), 31710);
    EXPECT_EQ(hostFile("SETS.Meas"), "older\r\n");
    EXPECT_FALSE(std::filesystem::exists(m_root.host("Hard Disk/data.tmp")));
    std::filesystem::remove(m_root.host("sim/stick.txt"));
    // Room again: the file replaced, and replaced again the next time.
    EXPECT_EQ(exportKind(1, 0), 31713);
    EXPECT_EQ(hostFile("SETS.Tgt"), "S1,T1,1.600,1\r\n");
    FSRecordRefT ref;
    storeSetsTargetInfo(ref, fix(SOA_JOB), fix("S1"), fix("T2"), 1.7, 2);
    EXPECT_EQ(exportKind(1, 0), 31713);
    EXPECT_EQ(hostFile("SETS.Tgt"), "S1,T1,1.600,1\r\nS1,T2,1.700,2\r\n");
}

TEST_F(SoaExportSimTest, AJobNameNeverLeadsOutOfTheFolder)
{
    ASSERT_NO_FATAL_FAILURE(storeJob("..\\x"));
    ASSERT_EQ(devSetSysAscii(913, "..\\x"), 0);
    FSRecordRefT ref;
    storeSetsTargetInfo(ref, fix("..\\x"), fix("S1"), fix("T1"), 1.6, 1);
    ASSERT_TRUE(ref.isValid());
    ASSERT_NO_FATAL_FAILURE(openExport());
    EXPECT_EQ(exportKind(1, 0), 31713);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_root.host("Hard Disk/Soa")))
        names.push_back(entry.path().filename().string());
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0].find('\\'), std::string::npos) << names[0];
    EXPECT_NE(names[0][0], '.') << names[0];
    EXPECT_EQ(hostFile(names[0]), "S1,T1,1.600,1\r\n");
    for (const auto& entry : std::filesystem::directory_iterator(m_root.host("Hard Disk")))
        EXPECT_TRUE(entry.path().filename() == "Soa" || std::filesystem::is_directory(entry.path()))
            << entry.path();
}

// The circle set so that target A reads 0° with 1" of reading noise: the
// readings of A fall on both sides of zero.
class SoaNoisySimTest : public SoaExportSimTest
{
protected:
    std::string sceneText() const override
    {
        std::string scene = SIM_BACKSIGHT_SCENE;
        const std::string from = "orientation 37.5";
        scene.replace(scene.find(from), from.size(), "orientation 42.6510718075712\nnoise 1 7");
        return scene;
    }
    // N cycles on A, B, C, each pointing read twice in both faces.
    void fullRun(int closure, int cycles)
    {
        ASSERT_NO_FATAL_FAILURE(startMeasuring(closure, cycles));
        // In closure mode 0 target 1 is pointed 3" left of zero and its
        // closing pointing 3" right, so their directions straddle zero.
        const double first = closure == 0 ? -3.0 : 0.0;
        for (int cycle = 1; cycle <= cycles; ++cycle)
        {
            pointAt("A", false, first);
            pointAt("B", false);
            if (closure == 0)
            {
                pointAt("C", false);
                turnTo("A", true);
                pointAt("A", false, 3.0);
                pointAt("A", true, 3.0);
            }
            else
            {
                turnTo("C", true);
                pointAt("C", false);
            }
            pointAt("C", true);
            pointAt("B", true);
            key(KEY_SOFT1);
            if (cycle < cycles)
                turnTo("A", false);
            pointAt("A", true, first);
        }
        ASSERT_EQ(topId(), SoaSubMenuDlgC::DIALOG_ID);
        ASSERT_EQ((stored<FSSoaResultIteratorC, FSSoaResultC>().size()), 3u);
    }
    // The files at a tenth of a second and the stored records, read back
    // by the independent check.
    void expectFilesAgreeWithTheIndependentCheck()
    {
        m_quill->getTopApplication(); // the program stays on its sub-menu
        ASSERT_TRUE(m_appl->switchDialog(SoaApplC::KIND_EXPORT));
        std::filesystem::create_directories(m_root.host("Hard Disk"));
        for (int kind : {0, 2, 3})
            ASSERT_EQ(exportKind(kind, 1), 31713) << kind;
        const std::string records = m_root.host("records.txt");
        {
            std::ofstream out(records);
            char line[512];
            for (const FSSoaMeasC& p : pointings())
            {
                std::snprintf(line, sizeof line, "pointing %s %s %d %d %.17g %.17g %.17g %.17g %.17g %.17g\n",
                              p.m_id1, p.m_id2, p.m_set, p.m_number2, p.m_angle1, p.m_angle2, p.m_angle3,
                              p.m_angle4, p.m_value5, p.m_value6);
                out << line;
            }
            for (const FSSoaResultC& r : stored<FSSoaResultIteratorC, FSSoaResultC>())
            {
                std::snprintf(line, sizeof line, "target %s %s %.17g %.17g %.17g\n", r.m_id1, r.m_id2,
                              r.m_result1, r.m_result2, r.m_result3);
                out << line;
            }
        }
        const std::string folder = m_root.host("Hard Disk/Soa/");
        const std::string command = "/usr/bin/python3 -B " ORLA_SOURCE_DIR
                                    "/tests/app/programs/setsofangles/python/soa_files_check.py '" +
                                    folder + "SETS.Stn' '" + folder + "SETS.Meas' '" + folder + "SETS.AvgRes' '" +
                                    records + "' 2>&1";
        FILE* check = ::popen(command.c_str(), "r");
        ASSERT_NE(check, nullptr);
        std::string output;
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, check) != nullptr)
            output += buffer;
        EXPECT_EQ(::pclose(check), 0) << output << hostFile("SETS.AvgRes");
    }
};

TEST_F(SoaNoisySimTest, ClosureModeZeroAcrossZeroAgreesWithTheIndependentCheck)
{
    ASSERT_NO_FATAL_FAILURE(fullRun(0, 2));
    // Target A's readings lie on both sides of zero.
    bool below = false;
    bool above = false;
    for (const FSSoaMeasC& p : pointings())
        if (p.m_number2 == 0 && (std::strcmp(p.m_id2, "A") == 0 || std::strcmp(p.m_id2, "zero") == 0))
            for (double hz : {p.m_angle1, p.m_angle2})
                (hz > 3.0 ? below : above) = true;
    EXPECT_TRUE(below && above);
    expectFilesAgreeWithTheIndependentCheck();
}

TEST_F(SoaNoisySimTest, ClosureModeOneAgreesWithTheIndependentCheck)
{
    ASSERT_NO_FATAL_FAILURE(fullRun(1, 2));
    expectFilesAgreeWithTheIndependentCheck();
}

TEST_F(SoaMeasureSimTest, ACycleOutOfToleranceIsRedoneWithItsMarkedPointings)
{
    // HzDifC 3": target B pointed 6" off in cycle 2 of three.
    ASSERT_NO_FATAL_FAILURE(startMeasuring(1, 3));
    SoaLimitsT limits = work().getLimits();
    limits.values[SoaLimitsT::HZ_DIF_C] = 3.0;
    work().setLimits(limits);
    for (int cycle = 1; cycle <= 3; ++cycle)
    {
        const double off = cycle == 2 ? 6.0 : 0.0;
        pointAt("A", false);
        pointAt("B", false, off);
        turnTo("C", true);
        pointAt("C", false);
        pointAt("C", true);
        pointAt("B", true, off);
        key(KEY_SOFT1);
        if (cycle < 3)
        {
            turnTo("A", false);
        }
        else
        {
            // The pairs (its button), the redo question (yes), face I.
            key(KEY_SOFT1);
            key(KEY_SOFT1);
            turnTo("A", false);
        }
        pointAt("A", true);
    }
    for (int box : {31668, 31675})
        EXPECT_NE(std::find(m_script.seen.begin(), m_script.seen.end(), box), m_script.seen.end()) << box;
    ASSERT_EQ(topId(), SoaMeasureDlgC::DIALOG_ID);
    EXPECT_TRUE(work().isRedoMode());
    ASSERT_EQ(work().getRedoCount(), 1);
    EXPECT_EQ(work().getRedoCycle(0), 2);
    EXPECT_EQ(measure()->getShownCycle(), 2);
    // Cycle 2's stored pointings of A and B are marked, C's are not.
    for (const FSSoaMeasC& p : pointings())
        EXPECT_EQ(p.m_number3, p.m_set == 2 && std::strcmp(p.m_id2, "C") != 0 ? 1 : 0) << p.m_id2 << p.m_set;
    // The redo: only A and B, in both faces; C is skipped.
    pointAt("A", false);
    EXPECT_EQ(work().getCurrentPointing(), 2);
    turnTo("B", true);
    pointAt("B", false);
    EXPECT_EQ(work().getCurrentPointing(), 5);
    pointAt("B", true);
    key(KEY_SOFT1);
    pointAt("A", true);
    EXPECT_NE(std::find(m_script.seen.begin(), m_script.seen.end(), 31659), m_script.seen.end());
    EXPECT_EQ(topId(), SoaSubMenuDlgC::DIALOG_ID);
    const std::vector<FSSoaResultC> results = stored<FSSoaResultIteratorC, FSSoaResultC>();
    ASSERT_EQ(results.size(), 3u);
    double expected = std::remainder(circle("B") - circle("A"), SOA_TURN);
    if (expected < 0.0)
        expected += SOA_TURN;
    EXPECT_NEAR(std::remainder(results[1].m_result1 - expected, SOA_TURN), 0.0, 5e-6);
    EXPECT_TRUE((stored<FSSoaResultForCycleIteratorC, FSSoaResultForCycleC>().empty()));
    // The redo stored A and B of cycle 2 again (the newer unmarked).
    int cycleTwo = 0;
    for (const FSSoaMeasC& p : pointings())
        cycleTwo += p.m_set == 2 && p.m_number3 == 0 && std::strcmp(p.m_id2, "C") != 0 ? 1 : 0;
    EXPECT_EQ(cycleTwo, 4);
}
} // namespace
