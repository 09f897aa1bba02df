// The construction program's boxes on the built language files: each box's
// frame in English and German, the answers of the boxes with softkeys, the
// two that close themselves on the manual clock, and the face box that only
// the telescope in face I closes.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "SurveyFixture.h"
#include "app/framework/MeasurementEvtC.h"
#include "app/framework/UiServices.h"
#include "app/programs/reference/construction/CnsMsgBoxTable.h"
#include "app/programs/reference/construction/CnsMsgBoxes.h"

namespace
{
using namespace survey;

class ConstructionBoxesTest : public SurveyFixture
{
protected:
    void loadGerman()
    {
        // The bytes go into a member, not a local, so they outlive this call and are still there
        // while the German frames are drawn. An empty read ends the helper before anything is
        // loaded.
        m_german = gfx::readHostFile(ORLA_WIDGET_TEST_LAY_DE);
        ASSERT_FALSE(m_german.empty());
        loadUiResources(m_german.data(), static_cast<std::uint32_t>(m_german.size()));
    }
    void framesOfAllBoxes(const std::string& tag)
    {
        struct BoxT
        {
            const char* name;
            // A factory instead of a finished box: each box is built on its own turn, under the
            // language loaded at that moment, and is gone before the next one is built.
            std::function<std::unique_ptr<TableMsgBoxC>()> make;
        };
        const BoxT boxes[] = {
            {"9680", [] { return std::make_unique<CnsNoStationCalcPossibleMsgBoxC>(); }},
            {"9700", [] { return std::make_unique<CnsSureToTermDlgC>(); }},
            {"9720", [] { return std::make_unique<CnsNoSiteMeasuredDlgC>(); }},
            {"9740", [] { return std::make_unique<CnsInvalidDataEnteredDlgC>(); }},
            {"9745", [] { return std::make_unique<CnsBaseLineTooShortDlgC>(); }},
            {"9750", [] { return std::make_unique<CnsWrongFaceDlgC>(); }},
        };
        for (const BoxT& b : boxes)
        {
            // The box number and the language tag make the name, for example
            // w157_construction_box_9700_de for the second box in German.
            const std::string golden = std::string("w157_construction_box_") + b.name + tag;
            SCOPED_TRACE(golden);
            std::unique_ptr<TableMsgBoxC> box = b.make();
            expectGoldenBoxFrame(golden, *box);
        }
    }
    // Returns how many milliseconds of the manual clock the box stayed open and hands its answer
    // back through the reference. It suits boxes that close without a key, since none is pushed
    // here.
    std::uint64_t runTimed(TableMsgBoxC& box, int& answer)
    {
        const std::uint64_t start = m_clock.nowMs();
        {
            // The pump moves the clock while run() blocks. Its block ends before the clock is read
            // again, so the pump is gone by then.
            entry::ClockPumpC pump(m_clock, 20);
            answer = box.run();
        }
        return m_clock.nowMs() - start;
    }
    std::vector<std::uint8_t> m_german;
};

TEST_F(ConstructionBoxesTest, EachBoxShowsItsFrameInBothLanguages)
{
    // Six is also the length of the list in framesOfAllBoxes(), so a box added to the table fails
    // here until both are extended.
    EXPECT_EQ(cnsMsgBoxTable().count, 6u);
    // English comes first because loadGerman() replaces the loaded texts and nothing in this test
    // switches them back.
    framesOfAllBoxes("");
    loadGerman();
    framesOfAllBoxes("_de");
}

TEST_F(ConstructionBoxesTest, QuestionsAnswerOnTheirSoftkeysAndEscape)
{
    struct CaseT
    {
        std::function<std::unique_ptr<TableMsgBoxC>()> make;
        std::int32_t key;
        int answer;
        // Alarm beeps expected from building the box alone, before it runs.
        int alarms;
    } const cases[] = {
        {[] { return std::make_unique<CnsSureToTermDlgC>(); }, KEY_SOFT1, 1, 1},
        {[] { return std::make_unique<CnsSureToTermDlgC>(); }, KEY_SOFT2, 0, 1},
        {[] { return std::make_unique<CnsSureToTermDlgC>(); }, KEY_ESC, 0, 1},
        {[] { return std::make_unique<CnsNoStationCalcPossibleMsgBoxC>(); }, KEY_SOFT4, 1, 1},
        {[] { return std::make_unique<CnsNoStationCalcPossibleMsgBoxC>(); }, KEY_ESC, 0, 1},
        {[] { return std::make_unique<CnsNoSiteMeasuredDlgC>(); }, KEY_SOFT4, 1, 0},
    };
    for (const CaseT& c : cases)
    {
        // Counted before the box is made, because the beep comes from its constructor. The
        // difference leaves out the beeps of earlier cases.
        const int beeps = calls("beepAlarm");
        std::unique_ptr<TableMsgBoxC> box = c.make();
        EXPECT_EQ(calls("beepAlarm") - beeps, c.alarms) << box->getId();
        // The key is queued before run(), which blocks until the box has an answer.
        pushKey(c.key);
        EXPECT_EQ(box->run(), c.answer) << box->getId() << " " << c.key;
    }
    // Each case pushed one key and its box took it, so none was left to answer the box after it.
    EXPECT_TRUE(drainPending().empty());
}

TEST_F(ConstructionBoxesTest, TheShortLineAndTheBadIdCloseThemselves)
{
    // The box clears the last distance (measuring program 3).
    struct ClearingD : public SurveyTmcD
    {
        using SurveyTmcD::SurveyTmcD;
        // Notes the program number, then passes the call on, so the box meets the usual behaviour
        // of the double.
        short measDist(TMC_MEASURE_PRG program, bool stop) override
        {
            programs.push_back(static_cast<int>(program));
            return SurveyTmcD::measDist(program, stop);
        }
        std::vector<int> programs;
    } clearing(m_doubles.log);
    // Must be in place before the box is built, as the distance is cleared in the constructor. The
    // fixture's own double returns right after, so the list holds the calls of that construction
    // only.
    TMCMgrIC::install(&clearing);
    const int beeps = calls("beepAlarm");
    CnsBaseLineTooShortDlgC shortLine;
    TMCMgrIC::install(&m_tmc);
    EXPECT_EQ(calls("beepAlarm"), beeps + 1);
    // Comparing the whole list also proves that there was exactly one call.
    EXPECT_EQ(clearing.programs, std::vector<int>{3});
    // No answer the box is expected to give, so the 0 below has to come from run().
    int answer = -1;
    std::uint64_t took = runTimed(shortLine, answer);
    EXPECT_EQ(answer, 0);
    EXPECT_GE(took, 1600u);
    // The upper bound leaves room for the steps of the clock, so the closing time need not be hit
    // to the millisecond.
    EXPECT_LT(took, 1800u);
    CnsInvalidDataEnteredDlgC badId;
    EXPECT_EQ(calls("beepAlarm"), beeps + 1); // its caller beeps
    took = runTimed(badId, answer);
    EXPECT_EQ(answer, 0);
    EXPECT_GE(took, 800u);
    EXPECT_LT(took, 1000u);
}

TEST_F(ConstructionBoxesTest, TheFaceBoxStaysInFaceTwoAndClosesInFaceOne)
{
    // Face II: measurements leave it open; escape answers 0.
    ASSERT_EQ(devSetStatus(170, 1), 0);
    {
        CnsWrongFaceDlgC box;
        // The three measurements are queued ahead of the escape. Had one of them closed the box,
        // run() would have answered 1 and not 0.
        for (int i = 0; i < 3; ++i)
            push(new MeasurementEvtC());
        pushKey(KEY_ESC);
        EXPECT_EQ(box.run(), 0);
    }
    // Face I: the first measurement closes it with 1, no key needed.
    ASSERT_EQ(devSetStatus(170, 0), 0);
    {
        CnsWrongFaceDlgC box;
        // No key is queued, so the answer 1 can only come from this event.
        push(new MeasurementEvtC());
        EXPECT_EQ(box.run(), 1);
    }
    // Its softkey answers 1 as well.
    ASSERT_EQ(devSetStatus(170, 1), 0);
    {
        // Status 170 is back at 1, so it is the softkey that closes the box here, not the face.
        CnsWrongFaceDlgC box;
        pushKey(KEY_SOFT4);
        EXPECT_EQ(box.run(), 1);
    }
    // Measurements and keys were all used up, which also shows that no box closed ahead of an
    // event meant for it.
    EXPECT_TRUE(drainPending().empty());
}

} // namespace
