// The reference line and arc boxes on the built language files: each box
// beeps, answers and closes as its row says (the timers on the manual
// clock), escape answers 0 in every one, box 5730 is the reference plane's
// row, and the frames in English and German on the colour and the
// black-and-white display.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "../survey/SurveyFixture.h"
#include "app/framework/UiServices.h"
#include "app/graphics/Ansi16x9FntC.h"
#include "app/graphics/QuillMonoDcC.h"
#include "app/programs/reference/RLiMsgBoxTable.h"
#include "app/programs/reference/RLiMsgBoxes.h"
#include "app/programs/reference/plane/RepMsgBoxTable.h"

namespace
{
using namespace survey;

// One expected row for a box. The tests build the box through make and compare what it does with
// the other fields.
struct LineBoxT
{
    const char* name;
    std::int16_t boxId;
    std::int16_t button; // 2: none
    std::int32_t closesAfterMs; // 0: waits
    bool beeps;
    // A factory, not a finished box, so that a test decides when the box is built. The beep is
    // counted around that moment.
    std::function<std::unique_ptr<TableMsgBoxC>()> make;
};

// Gives the table one plain function per box type, all returning the common base type.
template <class BoxT>
std::unique_ptr<TableMsgBoxC> lineMake()
{
    return std::make_unique<BoxT>();
}

// The box without a row in the line's own table, 5730, must stay in here exactly once: the count
// check subtracts one for it, so 8 entries here mean 7 rows there.
const LineBoxT LINE_BOXES[] = {
    {"5720", 5720, 5726, 0, true, lineMake<RLiErrBaseLineDlgC>},
    {"5730", 5730, 2, 1600, true, lineMake<RLiErrCoordInpDlgC>},
    {"5740", 5740, 2, 800, false, lineMake<RLiMsgStoreResDlgC>},
    {"11997", 11997, 11999, 0, true, lineMake<Err2REFARCDlgC>},
    {"11970", 11970, 11972, 0, true, lineMake<RLiArcDefinErrDlg>},
    {"13056", 13056, 13058, 0, true, lineMake<RliMsgLongEntryDlgC>},
    {"13060", 13060, 13062, 0, true, lineMake<RliMsgInvalidDataDlgC>},
    {"13063", 13063, 2, 1600, true, lineMake<RLiMsgNoEntryDlgC>},
};

class RefLineBoxesTest : public SurveyFixture
{
protected:
    void TearDown() override
    {
        // The fixture's own display goes back in before m_mono is destroyed, so the installed
        // pointer does not outlive its object.
        DisplayContextIC::install(&m_dc);
        s_colour = true;
        setColourDisplayQuery(colourQuery);
        m_mono.reset();
        SurveyFixture::TearDown();
    }
    void loadGerman()
    {
        // The bytes go into a member, so they outlive this call and stay valid for as long as the
        // fixture does.
        m_german = gfx::readHostFile(ORLA_WIDGET_TEST_LAY_DE);
        ASSERT_FALSE(m_german.empty());
        loadUiResources(m_german.data(), static_cast<std::uint32_t>(m_german.size()));
    }
    void useMono()
    {
        s_colour = false;
        setColourDisplayQuery(colourQuery);
        m_mono = std::make_unique<QuillMonoDcC>();
        // A failed ASSERT leaves this helper but not the calling test, which then carries on with
        // the earlier display still installed.
        ASSERT_EQ(m_mono->open(), 0);
        m_mono->addFont(Ansi16x9FntC::getInstance());
        DisplayContextIC::install(m_mono.get());
    }
    // The seven boxes of the line and arc (5730 is the plane's frame).
    void framesOfAllBoxes(const std::string& tag, bool mono)
    {
        for (const LineBoxT& b : LINE_BOXES)
        {
            if (b.boxId == RLiErrCoordInpDlgC::BOX_ID)
                continue;
            // For box 5720 with the tag "_de_bw" this gives "w156_refline_box_5720_de_bw".
            const std::string golden = std::string("w156_refline_box_") + b.name + tag;
            SCOPED_TRACE(golden);
            std::unique_ptr<TableMsgBoxC> box = b.make();
            if (!mono)
            {
                expectGoldenBoxFrame(golden, *box);
                continue;
            }
            ASSERT_TRUE(box->show());
            // Starts as null, so the delete below is harmless when the event yields no command.
            CommandC* pass = nullptr;
            box->getWidget()->passEvent(m_mono.get(), pass);
            delete pass;
            box->hide();
            const std::string diff = gfx::compareGolden(golden, gfx::frameCodes(*m_mono, true, false), 320, 240);
            EXPECT_TRUE(diff.empty()) << diff;
        }
    }
    std::vector<std::uint8_t> m_german;
    std::unique_ptr<QuillMonoDcC> m_mono;
};

TEST_F(RefLineBoxesTest, EachBoxBeepsAnswersAndClosesAsItsRowSays)
{
    // One row each in the line's table; 5730 is the plane's one row.
    EXPECT_EQ(rliMsgBoxTable().count, std::size(LINE_BOXES) - 1);
    EXPECT_EQ(rliMsgBoxTable().find(5730), nullptr);
    // Compares addresses: the box must use the plane's row itself, not a copy with equal values.
    EXPECT_EQ(&RLiErrCoordInpDlgC().getRow(), repMsgBoxTable().find(5730));
    for (const LineBoxT& c : LINE_BOXES)
    {
        SCOPED_TRACE(c.name);
        // Read before the box is built and compared before it runs, so the beep has to come from
        // construction.
        const int beeps = calls("beepAlarm");
        std::unique_ptr<TableMsgBoxC> box = c.make();
        EXPECT_EQ(box->getId(), c.boxId);
        EXPECT_EQ(box->getRow().softkeys[0], c.button);
        EXPECT_EQ(calls("beepAlarm"), beeps + (c.beeps ? 1 : 0));
        if (c.closesAfterMs > 0)
        {
            const std::uint64_t start = m_clock.nowMs();
            int answer = -2;
            {
                // The pump lives in this inner block, so it has stopped driving the clock before
                // the elapsed time is read.
                entry::ClockPumpC pump(m_clock, 20);
                answer = box->run();
            }
            const std::uint64_t took = m_clock.nowMs() - start;
            EXPECT_EQ(answer, 0);
            // A row of 1600 ms must close in the range from 1600 up to but not including 1800 ms.
            EXPECT_GE(took, static_cast<std::uint64_t>(c.closesAfterMs));
            EXPECT_LT(took, static_cast<std::uint64_t>(c.closesAfterMs) + 200u);
        }
        else
        {
            // No timer: it waits for its button (in the fourth place): 1.
            EXPECT_EQ(box->getRow().timerMs, 0);
            // The key is queued first because run() does not return until it has an answer.
            pushKey(KEY_SOFT4);
            EXPECT_EQ(box->run(), 1);
        }
        // Escape answers 0 in every box.
        box.reset();
        // A new box, since the first has already answered. Its beep does not disturb the next row,
        // which reads the counter afresh.
        std::unique_ptr<TableMsgBoxC> again = c.make();
        pushKey(KEY_ESC);
        EXPECT_EQ(again->run(), 0);
    }
    EXPECT_TRUE(drainPending().empty());
}

TEST_F(RefLineBoxesTest, EachBoxShowsItsFrameInBothLanguagesAndDisplays)
{
    // The order matters: nothing here switches back to English or to colour, so each step builds
    // on the state left by the one before.
    framesOfAllBoxes("", false);
    loadGerman();
    framesOfAllBoxes("_de", false);
    useMono();
    framesOfAllBoxes("_de_bw", true);
}

TEST_F(RefLineBoxesTest, EachBoxShowsItsEnglishFrameOnTheBlackAndWhiteDisplay)
{
    useMono();
    framesOfAllBoxes("_bw", true);
}
} // namespace
