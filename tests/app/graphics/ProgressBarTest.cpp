// The progress bar: the fraction filled in with its percentage under the
// bar (0, 50 and 100 %, values out of range), the block that walks across
// the bar on the manual clock, the bar's size on both kinds of display, and
// the bar shown alone, built from its adget's own layout.
#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "GraphicsTestSupport.h"
#include "WidgetTestSupport.h"
#include "app/adgets/ProgressBarAdgC.h"
#include "app/framework/DisplayContextIC.h"
#include "app/framework/UiServices.h"
#include "app/graphics/Ansi16x9FntC.h"
#include "app/graphics/DialogWdgC.h"
#include "app/graphics/FontC.h"
#include "app/graphics/PageWdgC.h"
#include "app/graphics/ProgressBarWdgC.h"
#include "app/graphics/QuillMonoDcC.h"
#include "app/graphics/WidgetFactoryC.h"
#include "platform/ManualClockC.h"

namespace
{
// Differs from the 0 of a cleared frame and from the 3 set before drawing, so a matching pixel
// proves that the bar drew it in its adget's colour.
constexpr std::uint8_t INK = 56;

class ProgressBarTest : public wtest::WidgetFixture
{
protected:
    void SetUp() override
    {
        // The manual clock goes in before the base fixture is set up and comes out after the base
        // is torn down, so both steps run on manual time.
        plat::ClockC::install(&m_clock);
        WidgetFixture::SetUp();
    }
    void TearDown() override
    {
        WidgetFixture::TearDown();
        // m_clock dies with the fixture, so the installed pointer must not outlive it.
        plat::ClockC::install(nullptr);
    }
    // The stand-alone bar of adget 16770 with ink of its own colour.
    std::unique_ptr<ProgressBarAdgC> makeBar(const float* value, std::int32_t mode)
    {
        // The adget reads the value through the pointer when it draws, so the caller's float has
        // to outlive the bar. Null stands for no value; mode 0 shows a fraction, mode 1 the moving
        // block.
        auto bar = std::make_unique<ProgressBarAdgC>(16770, value, mode);
        DisplayColoursT colours;
        colours.c[0] = INK;
        bar->setColours(colours);
        // EXPECT, because a fatal ASSERT cannot be used in a function that returns a value; the
        // callers check the widget for null instead.
        EXPECT_TRUE(bar->createStandaloneWidget());
        return bar;
    }
    ProgressBarWdgC* widgetOf(ProgressBarAdgC& bar) { return dynamic_cast<ProgressBarWdgC*>(bar.getWidget()); }
    void draw(LeafWdgC* widget)
    {
        CommandC* pass = nullptr;
        widget->draw(&m_dc, pass);
    }
    // One byte a pixel, 320 to a row: (22, 100) is index 32022. Nothing checks the range, so x =
    // 320 would read the next row.
    std::uint8_t at(int x, int y) const { return m_dc.getFrameBuffer()[y * 320 + x]; }
    std::vector<std::uint8_t> rows(int top, int count) const
    {
        const std::uint8_t* f = m_dc.getFrameBuffer() + top * 320;
        return std::vector<std::uint8_t>(f, f + count * 320);
    }

    plat::ManualClockC m_clock;
};
} // namespace

TEST_F(ProgressBarTest, FractionsFillTheBarAndShowTheirPercentage)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct CaseT
    {
        const char* what;
        bool hasValue;
        float value;
        // The filled columns fit 1 + int(value * 166): 0.5 gives 84 and 0.333 gives 1 + 55 = 56,
        // while 1.0 stops at the frame column 166. A value out of range counts as 0 rather than
        // being held at the nearer end, so 1.01 shows an empty bar.
        int fillEnd; // last filled column from x, 0 for none
        const char* text;
    };
    // The colour bar is 166 x 14.
    const CaseT cases[] = {
        {"none", false, 0.0f, 0, "0%"},          {"zero", true, 0.0f, 0, "0%"},
        {"half", true, 0.5f, 84, "50%"},         {"third", true, 0.333f, 56, "33%"},
        {"full, up to the frame", true, 1.0f, 166, "100%"},
        {"above 1", true, 1.01f, 0, "0%"},       {"below 0", true, -0.25f, 0, "0%"},
        {"not a number", true, nan, 0, "0%"},
    };
    for (const CaseT& c : cases)
    {
        float value = c.value;
        auto bar = makeBar(c.hasValue ? &value : nullptr, 0);
        ProgressBarWdgC* widget = widgetOf(*bar);
        ASSERT_NE(widget, nullptr);
        ASSERT_EQ(widget->getBarSize(), SizeT(166, 14));
        const PointT p = widget->getPosition();
        ASSERT_EQ(p, PointT(22, 100));
        m_dc.clear();
        // Lowered here so that the flag checked after the draw can only have been raised by the
        // widget.
        m_dc.clearFullRedraw();
        // A colour the bar does not use, to show that the draw puts the previous one back.
        m_dc.setColour(3);
        draw(widget);
        EXPECT_TRUE(m_dc.needsFullRedraw()) << c.what;
        EXPECT_EQ(m_dc.getColour(), 3) << c.what;
        // The frame.
        for (int x = 0; x <= 166; ++x)
        {
            // Both ends are inclusive: a size of 166 x 14 covers 167 columns and 15 rows.
            ASSERT_EQ(at(p.x + x, p.y), INK) << c.what << " top " << x;
            ASSERT_EQ(at(p.x + x, p.y + 14), INK) << c.what << " bottom " << x;
        }
        for (int y = 0; y <= 14; ++y)
        {
            ASSERT_EQ(at(p.x, p.y + y), INK) << c.what;
            ASSERT_EQ(at(p.x + 166, p.y + y), INK) << c.what;
        }
        // The 13 inner rows filled from x + 1 to the fill's end.
        for (int y = 1; y <= 13; ++y)
            for (int x = 1; x < 166; ++x)
                ASSERT_EQ(at(p.x + x, p.y + y), x <= c.fillEnd ? INK : 0) << c.what << " " << x << "," << y;
        // The percentage, black on white, centred under the bar.
        const SizeT cell = m_dc.getDefaultFont()->getCellSize();
        // A copy, taken before the clear below, because the reference text is drawn on the same
        // display. Whole rows are compared, so stray ink left or right of the text fails too.
        const std::vector<std::uint8_t> shown = rows(p.y + 16, cell.height);
        m_dc.clear();
        DisplayColoursT textColours;
        textColours.c[0] = 0;
        textColours.c[1] = 254;
        m_dc.setColours(textColours);
        const std::int32_t old = m_dc.setColour(0);
        FixStringT text;
        text.assignNarrow(c.text);
        // Half the bar's width is 83, and the text's middle lies 4 columns right of that. The
        // product is halved last: three cells 9 wide would take off 27 / 2 = 13, not 3 * 4 = 12.
        const int x = p.x + 4 + 83 - cell.width * int(text.length()) / 2;
        m_dc.drawText(PointT(x, p.y + 16), text, cell);
        m_dc.setColour(old);
        EXPECT_EQ(shown, rows(p.y + 16, cell.height)) << c.what;
    }
}

TEST_F(ProgressBarTest, MovingBlockWalksOnceASecondOnTheManualClock)
{
    auto bar = makeBar(nullptr, 1);
    ProgressBarWdgC* widget = widgetOf(*bar);
    ASSERT_NE(widget, nullptr);
    const PointT p = widget->getPosition();
    auto blank = [&] {
        for (int y = 1; y <= 13; ++y)
            for (int x = 1; x < 166; ++x)
                if (at(p.x + x, p.y + y) != 0)
                    return false;
        return true;
    };
    // The first draw starts the animation and its 500 ms timer: frame only.
    m_dc.clear();
    draw(widget);
    EXPECT_TRUE(widget->isAnimationStarted());
    EXPECT_EQ(widget->getAnimationTimer().getPeriod(), ProgressBarWdgC::TIMER_PERIOD_MS);
    EXPECT_TRUE(blank());
    struct CaseT
    {
        int second;
        int left;
    };
    // The walk repeats every 30 seconds. With k = second % 30, the left column is 1 + 10 * k up to
    // k = 14 and 1 + 10 * (29 - k) after that: 16 gives 131, and 44 gives k = 14 and so 141. The
    // block rests for two seconds at each end, as at 14 and 15 or 29 and 30.
    const CaseT cases[] = {{0, 1},    {1, 11},  {5, 51},  {14, 141}, {15, 141},
                           {16, 131}, {20, 91}, {29, 1},  {30, 1},   {44, 141}};
    std::uint64_t now = 0;
    for (const CaseT& c : cases)
    {
        // Half way into the second.
        const std::uint64_t target = std::uint64_t(c.second) * 1000 + 500;
        // The clock takes a step, not a time: from second 5 to 14 it is 14500 - 5500 = 9000 ms.
        // The difference is unsigned, so the cases must stay in rising order.
        m_clock.advance(target - now);
        now = target;
        m_dc.clear();
        draw(widget);
        for (int x = 1; x < 166; ++x)
        {
            // Ten columns, the right end excluded: at 141 the block covers 141 to 150 and leaves
            // 151 to 165 empty.
            const bool inBlock = x >= c.left && x < c.left + 10;
            // Its lines reach down to the bottom frame line.
            for (int y = 1; y <= 14; ++y)
                ASSERT_EQ(at(p.x + x, p.y + y), inBlock || y == 14 ? INK : 0)
                    << "second " << c.second << " at " << x << "," << y;
        }
    }
}

TEST_F(ProgressBarTest, BarsOfADialogAtZeroHalfAndMoving)
{
    float zero = 0.0f;
    float half = 0.5f;
    // The adgets carry the ids that the dialog's bars refer to and exist before show builds the
    // tree; the floats are declared first so that they outlive them.
    ProgressBarAdgC empty(16767, &zero, 0);
    ProgressBarAdgC halfDone(16768, &half, 0);
    ProgressBarAdgC running(16769, nullptr, 1);
    DialogAdgC dialog(16766);
    DialogWdgC* tree = show(dialog);
    ASSERT_NE(tree, nullptr);
    // The page's bars read their adgets but do not bind them.
    EXPECT_EQ(empty.getWidget(), nullptr);
    expectFrame(tree, "w12_progress_0_50");
    // 3.2 seconds lie in the walk's second 3, which puts the block's left column at 1 + 10 * 3 =
    // 31.
    m_clock.advance(3200);
    expectFrame(tree, "w12_progress_moving");
    // Only the float changes, with no call on the adget: the next draw has to pick it up through
    // the pointer.
    half = 1.0f;
    expectFrame(tree, "w12_progress_100");
}

TEST_F(ProgressBarTest, AStandaloneBarComesFromItsAdgetsOwnLayout)
{
    auto bar = makeBar(nullptr, 0);
    ProgressBarWdgC* widget = widgetOf(*bar);
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->getAdget(), bar.get());
    EXPECT_EQ(widget->getType(), 30);
    EXPECT_EQ(widget->getWidth(), -1);
    // Asked again it keeps its widget.
    EXPECT_TRUE(bar->createStandaloneWidget());
    EXPECT_EQ(bar->getWidget(), widget);
    // A layout whose bar names another adget, and no layout at all.
    for (std::int16_t id : {std::int16_t(16771), std::int16_t(16772)})
    {
        ProgressBarAdgC other(id, nullptr, 0);
        EXPECT_FALSE(other.createStandaloneWidget()) << id;
        EXPECT_EQ(other.getWidget(), nullptr) << id;
    }
    // Without a progress-bar adget the bar draws nothing.
    wtest::TextAdgC text(16773, "x");
    ProgressBarWdgC unbound;
    // A real size, so an empty display cannot be put down to a bar without an area.
    unbound.setBarSize(SizeT(50, 10));
    m_dc.clear();
    draw(&unbound);
    // An adget of another type must count as none. The display is not cleared between the two
    // draws, so the one check below covers both.
    unbound.setAdget(&text);
    draw(&unbound);
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x)
            ASSERT_EQ(at(x, y), 0);
}

namespace
{
bool monoQuery()
{
    return false;
}
} // namespace

TEST(ProgressBarMonoTest, HalfFillsElevenRowsToX76WithThePercentageCentred)
{
    TempRootC root;
    // Set before the resources are loaded and the widget is built, which then takes the monochrome
    // size and position, 150 x 12 at (20, 40).
    setColourDisplayQuery(monoQuery);
    std::vector<std::uint8_t> language = gfx::readHostFile(ORLA_WIDGET_TEST_LAY);
    ASSERT_FALSE(language.empty());
    loadUiResources(language.data(), std::uint32_t(language.size()));
    QuillMonoDcC dc;
    ASSERT_EQ(dc.open(), 0);
    dc.addFont(Ansi16x9FntC::getInstance());
    DisplayContextIC::install(&dc);
    WidgetFactoryC::getInstance();
    {
        // The inner scope destroys the bar before the factory, display and singletons are taken
        // down below.
        float half = 0.5f;
        ProgressBarAdgC bar(16770, &half, 0);
        ASSERT_TRUE(bar.createStandaloneWidget());
        auto* widget = dynamic_cast<ProgressBarWdgC*>(bar.getWidget());
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->getBarSize(), SizeT(150, 12));
        const PointT p = widget->getPosition();
        EXPECT_EQ(p, PointT(20, 40));
        CommandC* pass = nullptr;
        widget->draw(&dc, pass);
        const std::vector<std::uint8_t> shown = gfx::frameCodes(dc, true, false);
        // 254 is the code of a blank pixel here; every other code counts as ink.
        auto ink = [&shown](int x, int y) { return shown[std::size_t(y) * 320 + std::size_t(x)] != 254; };
        // Half of 150 is 75, and the fill ends one column further, at 76, as on the colour
        // display.
        for (int y = 1; y <= 11; ++y)
            for (int x = 1; x < 150; ++x)
                ASSERT_EQ(ink(p.x + x, p.y + y), x <= 76) << x << "," << y;
        for (int y = 0; y <= 12; ++y)
        {
            EXPECT_TRUE(ink(p.x, p.y + y));
            EXPECT_TRUE(ink(p.x + 150, p.y + y));
        }
        // "50%" at x + 4 + 75 - (3 cells) / 2, two rows under the bar.
        QuillMonoDcC reference;
        // A second display holds the reference text, so the bar's own frame needs no clearing.
        ASSERT_EQ(reference.open(), 0);
        reference.addFont(Ansi16x9FntC::getInstance());
        FixStringT text;
        text.assignNarrow("50%");
        reference.setColour(0);
        const SizeT cell = dc.getDefaultFont()->getCellSize();
        // 79 is 4 plus half the width, 75; the row is the bottom frame line at 12 plus 2.
        reference.drawText(PointT(p.x + 79 - 3 * cell.width / 2, p.y + 14), text, cell);
        const std::vector<std::uint8_t> expected = gfx::frameCodes(reference, true, false);
        for (int y = p.y + 14; y < p.y + 14 + cell.height; ++y)
            for (int x = 0; x < 320; ++x)
                ASSERT_EQ(shown[std::size_t(y) * 320 + std::size_t(x)], expected[std::size_t(y) * 320 + std::size_t(x)])
                    << x << "," << y;
    }
    WidgetFactoryC::destroyInstance();
    DisplayContextIC::install(nullptr);
    shutdownUiSingletons();
    // The query is global, and left in place it would make later tests monochrome.
    setColourDisplayQuery(nullptr);
}
