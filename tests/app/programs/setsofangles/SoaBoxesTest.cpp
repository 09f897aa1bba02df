// The sets-of-angles boxes on the built language file: their frames, the
// periods of the boxes that close themselves on the injectable clock, the
// face box that only the telescope closes, the end-of-cycle check's lines
// and the pairs of the box of the checks between cycles.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "SoaFixture.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/UiServices.h"
#include "app/framework/MeasurementEvtC.h"
#include "app/programs/traverse/setsofangles/SoaChangeFaceMsgBoxC.h"
#include "app/programs/traverse/setsofangles/SoaCheckTolMsgBoxC.h"
#include "app/programs/traverse/setsofangles/SoaMeasureDlgC.h"
#include "app/programs/traverse/setsofangles/SoaMsgBoxTable.h"
#include "app/programs/traverse/setsofangles/SoaMsgBoxes.h"
#include "app/programs/traverse/setsofangles/SoaOutOfTolForCyclesMsgBoxC.h"
#include "app/programs/traverse/setsofangles/SoaSetLimitDlgC.h"
#include "app/programs/traverse/setsofangles/SoaSetStationDlgC.h"
#include "app/programs/traverse/setsofangles/SoaSetTargetDlgC.h"
#include "app/programs/traverse/setsofangles/SoaSubMenuDlgC.h"

namespace
{
using namespace soatest;

// Each angle measurement counted; the second finds the telescope in face II.
class FaceTurningTmcD : public SurveyTmcD
{
public:
    using SurveyTmcD::SurveyTmcD;
    // The count goes up before the test, so the first call leaves the face alone, the second sets
    // status 122 to 1 and later calls change nothing more. The override replaces the base
    // measurement and reports 0 for each call.
    short measAngle() override
    {
        if (++angles == 2)
            devSetStatus(122, 1);
        return 0;
    }
    // Public so that a test can compare the number of angle measurements with the events it
    // queued.
    int angles = 0;
};

// The flags go into the one shared work object. The fixture reinitialises it before and after each
// test, so pairs flagged here do not reach the next test.
class SoaBoxesTest : public SoaFixture
{
protected:
    // The flags of one kind for (cycle, target) pairs.
    void flag(int kind, std::initializer_list<std::pair<int, int>> cycleTargets)
    {
        // Pairs are written cycle first, while the box's getPairs() gives the target first: {4, 2}
        // flagged here comes back as {2, 4}.
        for (const auto& [cycle, target] : cycleTargets)
            work().setOutOfTolFlag(cycle, target, kind);
    }
};

TEST_F(SoaBoxesTest, EachBoxShowsItsFrame)
{
    // Over a dialog of the program, as the program shows them.
    startSoa();
    work().setTargetCount(3);
    work().setCycleCount(3);
    // Cycle 2, target 3, kind 1: the pair that the last row's box, built for kind 1, has to show.
    // It lies within the three targets and three cycles set above.
    flag(1, {{2, 3}});
    struct BoxT
    {
        const char* golden;
        // A factory rather than a finished box, so each box is built when its row is reached and
        // destroyed before the next one is made.
        std::function<std::unique_ptr<TableMsgBoxC>()> make;
    };
    // The inner lambda copies id, because the parameter of the outer one is gone by the time
    // make() is called.
    const auto row = [](std::int16_t id) { return [id] { return std::make_unique<SoaTableMsgBoxC>(id); }; };
    const BoxT boxes[] = {
        {"w152_soa_box_31276", row(31276)}, {"w152_soa_box_31309", row(31309)}, {"w152_soa_box_31322", row(31322)},
        {"w152_soa_box_31650", row(31650)}, {"w152_soa_box_31654", row(31654)}, {"w152_soa_box_31658", row(31658)},
        {"w152_soa_box_31659", row(31659)}, {"w152_soa_box_31667", row(31667)}, {"w152_soa_box_31675", row(31675)},
        {"w152_soa_box_31689", row(31689)}, {"w152_soa_box_31690", row(31690)}, {"w152_soa_box_31691", row(31691)},
        {"w152_soa_box_31699", row(31699)}, {"w152_soa_box_31703", row(31703)}, {"w152_soa_box_31704", row(31704)},
        {"w152_soa_box_31705", row(31705)}, {"w152_soa_box_31706", row(31706)}, {"w153_soa_box_31710", row(31710)}, {"w153_soa_box_31713", row(31713)},
        {"w152_soa_box_31660", [] { return std::make_unique<SoaChangeFaceMsgBoxC>(1); }},
        {"w152_soa_box_31661", [] { return std::make_unique<SoaCheckTolMsgBoxC>(1, 0, 0); }},
        {"w153_soa_box_31661_passed", [] { return std::make_unique<SoaCheckTolMsgBoxC>(0, 0, 1); }},
        {"w152_soa_box_31668", [] { return std::make_unique<SoaOutOfTolForCyclesMsgBoxC>(nullptr, 1); }},
    };
    for (const BoxT& b : boxes)
    {
        // The comparison happens in a shared helper, so the trace tells which row a failure
        // belongs to.
        SCOPED_TRACE(b.golden);
        std::unique_ptr<TableMsgBoxC> box = b.make();
        expectGoldenBoxFrame(b.golden, *box);
    }
}

TEST_F(SoaBoxesTest, TheDialogsShowTheirFrames)
{
    // The sub-menu, the limits with the defaults, a station, a target.
    m_quill = std::make_unique<QuillC>();
    // The installed pointer does not own the object; m_quill does. It has to be in place before
    // the applications start, and TearDown clears it after the reset.
    QuillIC::install(m_quill.get());
    EXPECT_EQ(m_quill->startApplication(new UserApplicationC()), 0);
    auto* appl = new SoaApplC();
    EXPECT_EQ(m_quill->startApplication(appl), 0);
    appl->switchDialog(SoaApplC::KIND_SUB_MENU);
    expectGoldenFrame("w152_soa_31679");
    appl->switchDialog(SoaApplC::KIND_LIMITS);
    expectGoldenFrame("w152_soa_31601");
    deliverKey(KEY_63); // the page key
    expectGoldenFrame("w152_soa_31601_2");
    appl->switchDialog(SoaApplC::KIND_STATION);
    auto* station = dynamic_cast<SoaSetStationDlgC*>(top());
    ASSERT_NE(station, nullptr);
    // The fields are filled through the references the dialog hands out, with no commit, so these
    // values reach the frame but are not sent on as an editor would send them.
    station->stationId().assignNarrow("S1");
    station->instrumentHeight() = 1.55;
    station->targetCount() = 3.0;
    station->cycleCount() = 2.0;
    station->getClosureList().setSelectionAndInitial(0);
    expectGoldenFrame("w152_soa_31614");
    // The target dialog works from the shared work object, so the station and target count are set
    // there directly before the switch.
    work().setStation(fix("S1"));
    work().setTargetCount(3);
    appl->switchDialog(SoaApplC::KIND_TARGETS);
    auto* targets = dynamic_cast<SoaSetTargetDlgC*>(top());
    ASSERT_NE(targets, nullptr);
    targets->pointId().assignNarrow("T1");
    targets->targetHeight() = 1.3;
    expectGoldenFrame("w152_soa_31642");
    // Measuring: target 1 of face I, then target 3 opening face II.
    storeStation("S1", 1.55, 3, 2, 1);
    storeTarget("S1", "PILLAR-A", 1.6, 1);
    storeTarget("S1", "B", 1.3, 2);
    storeTarget("S1", "TOWER-C", 0.0, 3);
    // Two cycles and closure mode 1 agree with the station record stored above.
    work().setCycleCount(2);
    work().setClosureMode(1);
    appl->switchDialog(SoaApplC::KIND_MEASURE);
    auto* measure = dynamic_cast<SoaMeasureDlgC*>(top());
    ASSERT_NE(measure, nullptr);
    expectGoldenFrame("w153_soa_31624");
    work().setFace(1);
    work().setCurrentPointing(4);
    // The face and pointing were changed behind the open dialog, so it has to take them up before
    // its frame is compared.
    measure->showCurrentTarget();
    expectGoldenFrame("w153_soa_31624_face2");
    appl->switchDialog(SoaApplC::KIND_EXPORT);
    expectGoldenFrame("w153_soa_31692");
}

TEST_F(SoaBoxesTest, TheGermanTextsFitTheirPlaces)
{
    // This buffer must outlive each dialog and box that draws from it, because the loaded
    // resources point into it. It therefore lives at function scope until the fixture's own
    // language is loaded again at the end.
    std::vector<std::uint8_t> german = gfx::readHostFile(ORLA_WIDGET_TEST_LAY_DE);
    ASSERT_FALSE(german.empty());
    loadUiResources(german.data(), static_cast<std::uint32_t>(german.size()));
    m_quill = std::make_unique<QuillC>();
    QuillIC::install(m_quill.get());
    EXPECT_EQ(m_quill->startApplication(new UserApplicationC()), 0);
    auto* appl = new SoaApplC();
    EXPECT_EQ(m_quill->startApplication(appl), 0);
    appl->switchDialog(SoaApplC::KIND_SUB_MENU);
    expectGoldenFrame("w152_soa_31679_de");
    appl->switchDialog(SoaApplC::KIND_LIMITS);
    expectGoldenFrame("w152_soa_31601_de");
    deliverKey(KEY_63); // the page key
    expectGoldenFrame("w152_soa_31601_2_de");
    appl->switchDialog(SoaApplC::KIND_STATION);
    expectGoldenFrame("w152_soa_31614_de");
    work().setTargetCount(3);
    appl->switchDialog(SoaApplC::KIND_TARGETS);
    expectGoldenFrame("w152_soa_31642_de");
    storeStation("S1", 1.55, 3, 2, 1);
    storeTarget("S1", "PILLAR-A", 1.6, 1);
    work().setStation(fix("S1"));
    work().setCycleCount(2);
    appl->switchDialog(SoaApplC::KIND_MEASURE);
    expectGoldenFrame("w153_soa_31624_de");
    appl->switchDialog(SoaApplC::KIND_EXPORT);
    expectGoldenFrame("w153_soa_31692_de");
    for (std::int16_t id : {31309, 31650, 31654, 31658, 31667, 31689, 31703, 31710, 31713})
    {
        SoaTableMsgBoxC box(id);
        // The golden prefix depends on the number: 31703 gives w152_soa_box_31703_de, 31710 gives
        // w153_soa_box_31710_de.
        expectGoldenBoxFrame((id >= 31710 ? "w153_soa_box_" : "w152_soa_box_") + std::to_string(id) + "_de", box);
    }
    {
        // Only the index check fails here, a combination the English frames do not cover.
        SoaCheckTolMsgBoxC check(0, 1, 0);
        expectGoldenBoxFrame("w152_soa_box_31661_de", check);
    }
    // The dialogs go before the language data they point into.
    m_quill.reset();
    QuillIC::install(nullptr);
    // Later tests expect the fixture's language, and the resources must stop pointing into the
    // local buffer before it is freed on return.
    loadUiResources(m_language.data(), static_cast<std::uint32_t>(m_language.size()));
}

TEST_F(SoaBoxesTest, TheNotesCloseAfterTheirPeriod)
{
    struct CaseT
    {
        std::int16_t box;
        std::uint64_t period;
    } cases[] = {{31322, 800},  {31659, 800},  {31658, 2000}, {31667, 2000}, {31689, 1000}, {31690, 1000},
                 {31691, 1000}, {31703, 1000}, {31704, 1000}, {31705, 1000}, {31706, 1000}};
    for (const CaseT& c : cases)
    {
        SoaTableMsgBoxC box(c.box);
        const std::uint64_t start = m_clock.nowMs();
        int answer = -1;
        {
            // No key is queued, so the box has to end by its period. The inner scope removes the
            // pump before the elapsed time is read.
            entry::ClockPumpC pump(m_clock, 10);
            answer = box.run();
        }
        const std::uint64_t took = m_clock.nowMs() - start;
        EXPECT_EQ(answer, 0) << c.box;
        EXPECT_GE(took, c.period) << c.box;
        // The box may close up to 59 ms late but not early: for a period of 800 the accepted range
        // is 800 to 859.
        EXPECT_LT(took, c.period + 60) << c.box;
    }
}

TEST_F(SoaBoxesTest, QuestionsAnswerByTheirButtons)
{
    struct CaseT
    {
        std::int16_t box;
        std::int32_t key;
        int answer;
    } cases[] = {{31309, KEY_SOFT1, 1}, {31309, KEY_SOFT2, 0}, {31309, KEY_ESC, 0}, {31650, KEY_SOFT1, 1},
                 {31650, KEY_SOFT2, 0}, {31654, KEY_SOFT1, 1}, {31654, KEY_ESC, 0},  {31699, KEY_SOFT1, 1},
                 {31699, KEY_SOFT2, 0}, {31675, KEY_SOFT1, 1}, {31675, KEY_ESC, 0},  {31276, KEY_SOFT1, 1}};
    for (const CaseT& c : cases)
    {
        SoaTableMsgBoxC box(c.box);
        // The key is queued before run(), which takes it from the queue and returns with the
        // answer.
        pushKey(c.key);
        EXPECT_EQ(box.run(), c.answer) << c.box << " key " << c.key;
        // An empty queue shows that the box used up the key and left nothing for a dialog beneath
        // it.
        EXPECT_TRUE(drainPending().empty()) << c.box;
    }
}

TEST_F(SoaBoxesTest, TheFaceBoxClosesOnlyInTheRequestedFace)
{
    // The telescope reaches face II at the second angle measurement.
    FaceTurningTmcD turning(m_doubles.log);
    // A local object is installed globally, so m_tmc has to be put back before this function
    // returns.
    TMCMgrIC::install(&turning);
    ASSERT_EQ(devSetStatus(122, 0), 0);
    // Counted before the box exists: the beep belongs to its construction, not to run().
    const int beeps = calls("beepNormal");
    SoaChangeFaceMsgBoxC box(1);
    EXPECT_EQ(calls("beepNormal"), beeps + 1);
    // Keys and a measurement in face I leave it open; the first measurement
    // in face II closes it.
    pushKey(KEY_ESC);
    push(new MeasurementEvtC());
    pushKey(KEY_SOFT1);
    push(new MeasurementEvtC());
    // The queue is taken in order: ESC is ignored, the first event measures with status 122 still
    // 0, the soft key is ignored, and the second event measures, finds status 1 and closes the box
    // with 1.
    const int answer = box.run();
    TMCMgrIC::install(&m_tmc);
    EXPECT_EQ(answer, 1);
    // Two events, two angle measurements: the keys caused none.
    EXPECT_EQ(turning.angles, 2);
    EXPECT_TRUE(drainPending().empty());
}

TEST_F(SoaBoxesTest, TheCycleCheckBoxNamesEachResult)
{
    struct CaseT
    {
        // The flags run in opposite senses: 1 in collimation or index means that check failed,
        // while 1 in all means the cycle is within tolerance.
        std::int16_t collimation, index, all;
        const char* lines[3];
    } cases[] = {
        {0, 0, 1, {"passed", "passed", "Cycle within tolerance"}},
        {1, 0, 0, {"failed", "passed", "Cycle out of tolerance"}},
        {0, 1, 0, {"passed", "failed", "Cycle out of tolerance"}},
    };
    for (const CaseT& c : cases)
    {
        SoaCheckTolMsgBoxC box(c.collimation, c.index, c.all);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(msgbox::narrow(box.getFieldText(i)).find(c.lines[i]) != std::string::npos, true)
                << i << ": " << msgbox::narrow(box.getFieldText(i));
        pushKey(KEY_SOFT1);
        // The button answers 1 whether the cycle passed or failed.
        EXPECT_EQ(box.run(), 1);
    }
}

TEST_F(SoaBoxesTest, TheCyclesOutOfToleranceAreSteppedInCycleOrder)
{
    work().setTargetCount(8);
    work().setCycleCount(10);
    // Flagged out of order on purpose of the check: cycle 3 comes first here, yet the box must
    // open on cycle 1, target 5.
    flag(0, {{3, 2}, {1, 5}});
    // Another kind does not show.
    flag(2, {{2, 2}});
    {
        SoaOutOfTolForCyclesMsgBoxC box(nullptr, 0);
        EXPECT_EQ(msgbox::narrow(box.getFieldText(0)).find("Hz between cycles") != std::string::npos, true);
        EXPECT_EQ(box.getShownTarget(), 5);
        EXPECT_EQ(box.getShownCycle(), 1);
        // The arrows step, ESC stays; the button closes it.
        for (std::int32_t key : {KEY_RIGHT, KEY_ESC, KEY_SOFT1})
            pushKey(key);
        // The right arrow moves from cycle 1, target 5 to cycle 3, target 2, ESC changes nothing,
        // and the soft key closes with 1. The shown pair can still be read afterwards.
        EXPECT_EQ(box.run(), 1);
        EXPECT_TRUE(drainPending().empty());
        EXPECT_EQ(box.getShownTarget(), 2);
        EXPECT_EQ(box.getShownCycle(), 3);
    }
    {
        SoaOutOfTolForCyclesMsgBoxC box(nullptr, 0);
        box.step(1);
        EXPECT_EQ(box.getShownTarget(), 2);
        EXPECT_EQ(box.getShownCycle(), 3);
        // With two pairs, a second step forward wraps from the last to the first.
        box.step(1);
        EXPECT_EQ(box.getShownTarget(), 5);
        EXPECT_EQ(box.getShownCycle(), 1);
        // Stepping back from the first pair wraps to the last.
        box.step(-1);
        EXPECT_EQ(box.getShownTarget(), 2);
    }
    // Twelve pairs of one kind: every one listed.
    work().clearOutOfTolFlags();
    flag(1, {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}, {1, 7}, {1, 8}, {4, 2}, {6, 7}, {9, 1}, {10, 8}});
    SoaOutOfTolForCyclesMsgBoxC all(nullptr, 1);
    // Fatal on a mismatch, because the entries at 8 and 11 are read next.
    ASSERT_EQ(all.getPairs().size(), 12u);
    // Cycle 1 fills entries 0 to 7 with its eight targets, so entry 8 is cycle 4, target 2.
    EXPECT_EQ(all.getPairs()[8], (std::pair<int, int>{2, 4}));
    EXPECT_EQ(all.getPairs()[11], (std::pair<int, int>{8, 10}));
    // Eleven steps from entry 0 reach entry 11, the last, without wrapping.
    for (int i = 0; i < 11; ++i)
        all.step(1);
    EXPECT_EQ(all.getShownTarget(), 8);
    EXPECT_EQ(all.getShownCycle(), 10);
}
} // namespace
