// The three-page test dialog built from its layout in the test language file:
// golden frames of the first page, page switches by key and tab, focus in
// both orders, digit-mode selection, tab scrolling, the saved state and the
// tab of a lone page (its caption, or none).
#include <gtest/gtest.h>

#include "GraphicsTestSupport.h"
#include "WidgetTestSupport.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/SleepEvtC.h"
#include "app/graphics/DialogWdgC.h"
#include "app/graphics/DialogWdgMementoC.h"
#include "app/graphics/LeafWdgC.h"
#include "app/graphics/PageWdgC.h"

namespace
{
using wtest::WidgetFixture;

const std::int32_t KEY_2 = 3;
const std::int32_t KEY_PAGE_BACK = 17;
const int NOP = 1;

class DialogWidgetTest : public WidgetFixture
{
protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        makeAdgets();
    }
};

TEST_F(DialogWidgetTest, BuildsThreePagesFromTheLayoutAndDrawsTheFirst)
{
    DialogAdgC dialog(16500);
    DialogWdgC* tree = show(dialog);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->getPageCount(), 3);
    EXPECT_EQ(tree->getCurrentPageIndex(), 0);
    // The leaves of each page and its default title.
    EXPECT_EQ(tree->getPage(0)->getChildCount(), 7);
    EXPECT_EQ(tree->getPage(1)->getChildCount(), 6);
    EXPECT_EQ(tree->getPage(2)->getChildCount(), 5);
    // The first field in ENTER order has the focus; labels are in no order.
    EXPECT_EQ(focusedId(tree), 16501);
    EXPECT_EQ(dialog.getNextHandler(), tree->getPage(0));
    expectFrame(tree, "widget_first_page");
}

TEST_F(DialogWidgetTest, EnterAndArrowsWalkTheirOwnOrders)
{
    DialogAdgC dialog(16500);
    DialogWdgC* tree = show(dialog);
    ASSERT_NE(tree, nullptr);
    // ENTER order 16501, 16502, 16503 (which stays on ENTER); arrow order
    // 16502, 16503, 16501 with wrap-around both ways.
    struct StepT
    {
        std::int32_t key;
        int focused;
    };
    const StepT steps[] = {
        {KEY_ENTER, 16502}, {KEY_ENTER, 16503}, {KEY_ENTER, 16503}, {KEY_DOWN, 16501}, {KEY_DOWN, 16502},
        {KEY_UP, 16501},    {KEY_UP, 16503},    {KEY_LEFT, 16503},  {KEY_RIGHT, 16503},
    };
    for (const StepT& s : steps) {
        // ENTER and the arrows are always consumed.
        EXPECT_EQ(key(tree, s.key), NOP) << s.key;
        EXPECT_EQ(focusedId(tree), s.focused) << "after key " << s.key;
    }
    key(tree, KEY_DOWN); // 16501
    key(tree, KEY_DOWN); // 16502
    expectFrame(tree, "widget_focus_arrow");
}

TEST_F(DialogWidgetTest, ArrowsLeaveARowOfButtonsInOnePress)
{
    DialogAdgC dialog(16500);
    DialogWdgC* tree = show(dialog);
    ASSERT_NE(tree, nullptr);
    tree->selectPage(1);
    EXPECT_EQ(focusedId(tree), 16504);
    key(tree, KEY_DOWN);
    EXPECT_EQ(focusedId(tree), 16505);
    key(tree, KEY_RIGHT);
    EXPECT_EQ(focusedId(tree), 16506);
    key(tree, KEY_DOWN);
    EXPECT_EQ(focusedId(tree), 16508);
    key(tree, KEY_UP);
    EXPECT_EQ(focusedId(tree), 16507);
    key(tree, KEY_UP);
    EXPECT_EQ(focusedId(tree), 16504);
}

TEST_F(DialogWidgetTest, PageKeysAndTabTapsSwitchPagesAndKeepEachPagesFocus)
{
    DialogAdgC dialog(16500);
    DialogWdgC* tree = show(dialog);
    ASSERT_NE(tree, nullptr);
    key(tree, KEY_ENTER); // page 0 focus on 16502
    EXPECT_EQ(key(tree, KEY_PAGE_NEXT), NOP);
    EXPECT_EQ(tree->getCurrentPageIndex(), 1);
    EXPECT_EQ(dialog.getNextHandler(), tree->getPage(1));
    expectFrame(tree, "widget_page_key");
    EXPECT_EQ(key(tree, KEY_PAGE_BACK), NOP);
    EXPECT_EQ(key(tree, KEY_PAGE_BACK), NOP);
    EXPECT_EQ(tree->getCurrentPageIndex(), 2); // wraps to the last
    // A tap on the first tab (x 0..79 of the tab row) shows page 0 with the
    // focus it had.
    EXPECT_EQ(tap(tree, 20, 60), NOP);
    EXPECT_EQ(tree->getCurrentPageIndex(), 0);
    EXPECT_EQ(focusedId(tree), 16502);
    EXPECT_EQ(tap(tree, 100, 60), NOP);
    EXPECT_EQ(tree->getCurrentPageIndex(), 1);
    expectFrame(tree, "widget_page_tap");
    // A tap on an empty tab place is consumed and changes nothing.
    EXPECT_EQ(tap(tree, 300, 60), NOP);
    EXPECT_EQ(tree->getCurrentPageIndex(), 1);
}

TEST_F(DialogWidgetTest, TapOnAFieldFocusesIt)
{
    DialogAdgC dialog(16500);
    DialogWdgC* tree = show(dialog);
    ASSERT_NE(tree, nullptr);
    expectFrame(tree, "widget_first_page");
    const RectT rect = tree->getPage(0)->getChild(5)->getRect();
    ASSERT_FALSE(rect.isNull());
    EXPECT_EQ(tap(tree, rect.getLeft() + 2, rect.getTop() + 2), NOP);
    EXPECT_EQ(focusedId(tree), 16503);
    // A label in no focus order takes no tap.
    const RectT label = tree->getPage(0)->getChild(0)->getRect();
    EXPECT_EQ(tap(tree, label.getLeft() + 1, label.getTop() + 1), 0);
    EXPECT_EQ(focusedId(tree), 16503);
}

TEST_F(DialogWidgetTest, DigitModeSelectsTwoDigitNumbersOnAnyPage)
{
    DialogAdgC dialog(16500);
    DialogWdgC* tree = show(dialog);
    ASSERT_NE(tree, nullptr);
    // 0 switches digit mode on and locks the pages' own digits.
    EXPECT_EQ(key(tree, KEY_0), 0);
    EXPECT_TRUE(tree->getDigitMode());
    EXPECT_TRUE(tree->getPage(2)->getDigitLock());
    // 2 makes number 11: page 3's numbered button is focused and pressed
    // by a queued ENTER after 100 ms.
    EXPECT_EQ(key(tree, KEY_2), NOP);
    EXPECT_FALSE(tree->getDigitMode());
    EXPECT_FALSE(tree->getPage(2)->getDigitLock());
    EXPECT_EQ(tree->getCurrentPageIndex(), 2);
    EXPECT_EQ(focusedId(tree), 16512);
    ASSERT_EQ(m_queue.m_events.size(), 2u);
    ASSERT_NE(toSleepEvt(m_queue.m_events[0]), nullptr);
    EXPECT_EQ(toSleepEvt(m_queue.m_events[0])->getDelay(), 100);
    const KeyEvtC* enter = KeyEvtC::fromEvent(m_queue.m_events[1]);
    ASSERT_NE(enter, nullptr);
    EXPECT_EQ(enter->getKeyCode(), KEY_ENTER);
    expectFrame(tree, "widget_digit_mode");
    m_queue.clear();
    // 0 then 0 selects nothing and ends digit mode.
    key(tree, KEY_0);
    EXPECT_EQ(key(tree, KEY_0), 0);
    EXPECT_FALSE(tree->getDigitMode());
    EXPECT_TRUE(m_queue.isEmpty());
    // A plain digit from another page: the page with numbered line 2 is
    // shown and the key queued again for it.
    tree->selectPage(0);
    EXPECT_EQ(key(tree, KEY_2), NOP);
    EXPECT_EQ(tree->getCurrentPageIndex(), 2);
    ASSERT_EQ(m_queue.m_events.size(), 2u);
    EXPECT_EQ(KeyEvtC::fromEvent(m_queue.m_events[1])->getKeyCode(), KEY_2);
}

TEST_F(DialogWidgetTest, SixPagesScrollTheTabRow)
{
    DialogAdgC dialog(16550);
    DialogWdgC* tree = show(dialog);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->getPageCount(), 6);
    tree->selectPage(5);
    EXPECT_EQ(tree->getFirstVisibleTab(), 2);
    expectFrame(tree, "widget_scrolled_tabs");
    tree->selectPage(0);
    EXPECT_EQ(tree->getFirstVisibleTab(), 0);
    // The fourth visible tab shows its page and scrolls one further.
    EXPECT_EQ(tap(tree, 250, 60), NOP);
    EXPECT_EQ(tree->getCurrentPageIndex(), 3);
    EXPECT_EQ(tree->getFirstVisibleTab(), 2);
    expectFrame(tree, "widget_scroll_tap");
}

// The tab row (y 52..74) of the frame drawn now.
std::vector<std::uint8_t> tabRow(DialogWdgC* tree, QuillColorTessmarkDcC& dc)
{
    tree->drawFrame(&dc);
    const std::vector<std::uint8_t> codes = gfx::frameCodes(dc, false, false);
    return std::vector<std::uint8_t>(codes.begin() + 52 * 320, codes.begin() + 75 * 320);
}

TEST_F(DialogWidgetTest, ALonePageShowsItsCaptionInItsTabOrNoTab)
{
    DialogAdgC dialog(16500);
    DialogWdgC* tree = show(dialog);
    ASSERT_NE(tree, nullptr);
    tree->removeLastPage();
    tree->removeLastPage();
    ASSERT_EQ(tree->getPageCount(), 1);
    ASSERT_FALSE(tree->getPage(0)->getCaption().isEmpty());
    const std::vector<std::uint8_t> captioned = tabRow(tree, m_dc);
    dialog.setSinglePageTab(false);
    const std::vector<std::uint8_t> none = tabRow(tree, m_dc);
    EXPECT_NE(captioned, none);
    // A page without a caption draws no empty tab, flag or not.
    dialog.setSinglePageTab(true);
    tree->getPage(0)->setCaptionId(-1);
    EXPECT_EQ(tabRow(tree, m_dc), none);
    // A caption id whose text is missing counts as none.
    tree->getPage(0)->setCaptionId(32000);
    EXPECT_EQ(tabRow(tree, m_dc), none);
}

TEST_F(DialogWidgetTest, SavedStateIsRestoredWhenTheDialogIsShownAgain)
{
    DialogAdgC dialog(16500);
    DialogWdgC* tree = show(dialog);
    ASSERT_NE(tree, nullptr);
    key(tree, KEY_PAGE_NEXT);
    key(tree, KEY_DOWN); // page 1: 16505
    dialog.hide();
    EXPECT_EQ(dialog.getWidget(), nullptr);
    ASSERT_TRUE(dialog.hasSavedState());
    tree = show(dialog);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->getCurrentPageIndex(), 1);
    EXPECT_EQ(focusedId(tree), 16505);
    expectFrame(tree, "widget_restored");
    // Without the restore flag the tree opens as built.
    dialog.hide();
    dialog.setRestoreFlag(false);
    tree = show(dialog);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->getCurrentPageIndex(), 0);
}

TEST_F(DialogWidgetTest, StateThatDoesNotFitTheTreeChangesNothing)
{
    DialogAdgC dialog(16500);
    DialogWdgC* tree = show(dialog);
    ASSERT_NE(tree, nullptr);
    std::unique_ptr<DialogWdgMementoIC> saved(tree->saveState());
    DialogWdgStateT state = dynamic_cast<DialogWdgMementoC&>(*saved).getState();
    struct CaseT
    {
        const char* what;
        std::int16_t pageCount;
        std::int16_t page0Focus;
    };
    const CaseT cases[] = {
        {"other page count", 2, 1},
        {"focus naming no child", 3, 17},
        {"focus on a label in no order", 3, 0},
    };
    for (const CaseT& c : cases) {
        DialogWdgStateT s = state;
        s.pageCount = c.pageCount;
        s.shownPage = 2;
        s.pages[0].focusIndex = c.page0Focus;
        tree->restoreState(DialogWdgMementoC(s));
        EXPECT_EQ(tree->getCurrentPageIndex(), 0) << c.what;
        EXPECT_EQ(focusedId(tree), 16501) << c.what;
    }
}

TEST(DialogWdgMementoText, WritesAndReadsTheShortForm)
{
    DialogWdgStateT state;
    state.valid = true;
    state.pageCount = 3;
    state.shownPage = 1;
    state.pages[0].focusIndex = 1;
    state.pages[1].focusIndex = 4;
    state.pages[1].softkeyLevel = 2;
    state.pages[2].focusIndex = 0;
    char16_t text[DialogWdgMementoC::TEXT_CAPACITY];
    int n = 0;
    ASSERT_TRUE(DialogWdgMementoC(state).toText(text, DialogWdgMementoC::TEXT_CAPACITY, n));
    EXPECT_EQ(std::u16string(text, n), u"*131104200");
    DialogWdgMementoC back;
    ASSERT_TRUE(back.fromText(text, n));
    EXPECT_TRUE(back.isValid());
    EXPECT_EQ(back.getState().shownPage, 1);
    EXPECT_EQ(back.getState().pages[1].focusIndex, 4);
    EXPECT_EQ(back.getState().pages[1].softkeyLevel, 2);

    // Five pages write four and report false; a focus of 80 ends writing.
    state.pageCount = 5;
    EXPECT_FALSE(DialogWdgMementoC(state).toText(text, DialogWdgMementoC::TEXT_CAPACITY, n));
    EXPECT_EQ(n, 12);
    state.pageCount = 2;
    state.pages[1].focusIndex = 80;
    EXPECT_FALSE(DialogWdgMementoC(state).toText(text, DialogWdgMementoC::TEXT_CAPACITY, n));

    const std::u16string bad[] = {u"*1", u"*230", u"#1310", u"*13101"};
    for (const std::u16string& t : bad)
        EXPECT_FALSE(back.fromText(t.data(), int(t.size()))) << int(t.size());
}

} // namespace
