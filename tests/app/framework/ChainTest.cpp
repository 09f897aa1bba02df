// The handler chain, adget registration, the dialog stack of an application
// and the event timers.
#include "ChainDoubles.h"

#include "app/framework/AdgetC.h"
#include "app/framework/DialogStackT.h"
#include "app/framework/EventTimerT.h"
#include "app/framework/TimerEvtC.h"

using namespace fw;

// Tests in this suite use the doubles that the fixture supplies, such as factory, display and
// clock. The plain chain test below needs none of them and so uses TEST instead of TEST_F.
class ChainRunTest : public FrameworkFixture
{
};

namespace
{
// A link that records when it sees the event and the command on the way up;
// the deepest one answers.
class RecorderC : public EventHandlerC
{
public:
    // The log is held by reference, so several links write into one vector and their calls can be
    // compared in order. The vector has to outlive the links.
    RecorderC(std::vector<std::string>& log, std::string name, bool answers)
        : m_log(log), m_name(std::move(name)), m_answers(answers)
    {
    }
    // An answering link ends the walk here: it neither forwards the event nor calls its own
    // filterCommand, so it shows up in the log just as "answers". The other links leave forwarding
    // to the base class, which passes the event down first and calls filterCommand once the answer
    // is back.
    void handleEvent(EventC* event, CommandC*& command) override
    {
        if (m_answers)
        {
            m_log.push_back(m_name + " answers");
            command = new UserCmdC(CMD_KIND_USER, 7);
            return;
        }
        EventHandlerC::handleEvent(event, command);
    }
    void filterCommand(CommandC*& command) override
    {
        m_log.push_back(m_name + " filters " + (command != nullptr ? std::to_string(command->getValue()) : "-"));
        // The target is claimed just when nobody has it yet, so the link nearest to the answering
        // one wins and links further up leave it alone.
        if (command != nullptr && command->getTarget() == nullptr)
            command->setTarget(this);
    }

private:
    std::vector<std::string>& m_log;
    std::string m_name;
    bool m_answers;
};
} // namespace

TEST(ChainTest, DeepestHandlerFirstThenEachLevelOnTheWayBack)
{
    std::vector<std::string> log;
    RecorderC top(log, "top", false), middle(log, "middle", false), leaf(log, "leaf", true);
    top.setNextHandler(&middle);
    middle.setNextHandler(&leaf);
    // Setting the next handler also sets the way back, so the links must not be chained by hand in
    // both directions.
    EXPECT_EQ(leaf.getPreviousHandler(), &middle);

    KeyEvtC key(15, 13);
    CommandC* command = nullptr;
    top.handleEvent(&key, command);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"leaf answers", "middle filters 7", "top filters 7"}));
    // The first level that sees it without a target becomes the target.
    EXPECT_EQ(command->getTarget(), &middle);
    // The leaf allocated the command and no link took it over, so it is freed by the code that
    // started the walk.
    delete command;

    // Without a next handler the answer is "no command".
    EventHandlerC lone;
    command = new NopCmdC();
    // The lone handler overwrites the pointer without deleting what it pointed to, so the address
    // is kept here to free the old command afterwards.
    CommandC* stale = command;
    lone.handleEvent(&key, command);
    EXPECT_EQ(command, nullptr);
    delete stale;
}

TEST_F(ChainRunTest, AdgetsAreUsableOnlyWhileRegisteredUnderTheirId)
{
    {
        AdgetC a(5, 2), b(5, 2);          // id 2: never registered, any number
        AdgetC c(5, 300), dup(5, 300);    // the second registration of 300 fails
        // Differs from c in its first argument, 1 instead of 5. Its id 301 is free, yet it is not
        // usable.
        AdgetC kindOne(1, 301);
        EXPECT_TRUE(a.isUsable());
        EXPECT_TRUE(b.isUsable());
        EXPECT_TRUE(c.isUsable());
        // A refused registration shows in the id: 300 is replaced by FAILED_ID, while a lookup of
        // 300 still finds the first owner.
        EXPECT_EQ(dup.getId(), AdgetC::FAILED_ID);
        EXPECT_FALSE(dup.isUsable());
        EXPECT_FALSE(kindOne.isUsable());
        EXPECT_EQ(RegistryC::getInstance()->findAdget(300), &c);

        // A bound widget that is not valid makes the adget unusable.
        DialogWidgetD widget(c);
        // Constructing the widget with the adget is enough to bind the two. Being declared last,
        // the widget also goes before the adgets at the end of the block.
        EXPECT_EQ(c.getWidget(), &widget);
        widget.m_valid = false;
        EXPECT_FALSE(c.isUsable());
    }
    // Destruction removes the registrations.
    EXPECT_EQ(RegistryC::getInstance()->findAdget(300), nullptr);
    EXPECT_EQ(RegistryC::getInstance()->findAdget(301), nullptr);
}

TEST_F(ChainRunTest, AdgetPositionFollowsWidgetUntilSet)
{
    AdgetC adget(5, 2);
    adget.setWidgetPosition(3, 4); // ignored without a widget
    EXPECT_FALSE(adget.hasPosition());
    EXPECT_EQ(adget.getPosition(), PointT(-1, -1));
    EXPECT_TRUE(adget.getRect().isNull());

    DialogWidgetD widget(adget);
    // The adget has no position of its own yet, so it reports the one of its widget double, (7,
    // 9).
    EXPECT_EQ(adget.getPosition(), PointT(7, 9));
    adget.setWidgetPosition(3, 4);
    EXPECT_TRUE(widget.followsAdget());
    EXPECT_EQ(adget.getPosition(), PointT(3, 4));
    adget.clearPosition();
    // Clearing does not bring (7, 9) back. Setting the position made the widget follow the adget,
    // so the answer stays (3, 4).
    EXPECT_EQ(adget.getPosition(), PointT(3, 4)); // the widget follows the adget now
    EXPECT_EQ(adget.getRect(), RectT(1, 2, 3, 4));
}

TEST_F(ChainRunTest, FourteenthDialogIsRefused)
{
    TestApplC app;
    std::vector<TestDlgC*> dialogs;
    for (int i = 0; i < DialogStackT::CAPACITY; ++i)
    {
        // Ids run from 100 to 112, thirteen dialogs for a capacity of 13. The application takes
        // over what it accepts, so nothing is deleted here.
        dialogs.push_back(new TestDlgC(static_cast<std::int16_t>(100 + i)));
        ASSERT_TRUE(app.pushDialog(dialogs.back()));
    }
    // Can live on the stack because a refused dialog stays with the caller; an accepted one would
    // be deleted by the application.
    TestDlgC extra(200);
    EXPECT_FALSE(app.pushDialog(&extra));
    EXPECT_EQ(app.getDialogStack().count(), 13);
    EXPECT_EQ(app.getTopDialog(), dialogs.back());
    EXPECT_TRUE(app.getDialogStack().isConsistent());
    // Only the topmost dialog has its widgets; the ones below were hidden.
    EXPECT_EQ(LiveT::widgets, 1);
    EXPECT_TRUE(app.hasDialog(100));
    EXPECT_TRUE(app.hasDialog(112));
    EXPECT_FALSE(app.hasDialog(200));
}

TEST_F(ChainRunTest, OverlaysKeepTheDialogBelowShown)
{
    std::vector<std::string> log;
    TestApplC app;
    auto* base = new TestDlgC(100, &log);
    auto* overlay = new TestDlgC(101, &log);
    // The flag must be set before the push, which decides by it whether the dialog below is
    // hidden.
    overlay->overlay = true;
    ASSERT_TRUE(app.pushDialog(base));
    ASSERT_TRUE(app.pushDialog(overlay));
    EXPECT_NE(base->getWidget(), nullptr);
    // The application passes events to the widget of the topmost dialog, so the overlay sees them
    // before anything else.
    EXPECT_EQ(app.getNextHandler(), overlay->getWidget());

    // A normal dialog cannot go over an overlay.
    TestDlgC normal(102, &log);
    EXPECT_FALSE(app.pushDialog(&normal));

    // Drops the entries of the two pushes so that the comparison below covers the pop alone.
    log.clear();
    DialogAdgC* closed = app.popDialog();
    EXPECT_EQ(closed, overlay);
    // Popping hands the dialog back to the caller, who has to delete it.
    delete closed;
    EXPECT_EQ(display.fullRedraws, 1);
    // There is no "100 show" because the base was not hidden under the overlay. It just becomes
    // active again, and the area the overlay covered is repaired by the full redraw.
    EXPECT_EQ(log, (std::vector<std::string>{"101 deactivate", "101 hide", "100 activate"}));
    EXPECT_EQ(app.getNextHandler(), base->getWidget());
    EXPECT_NE(base->getWidget(), nullptr);
}

TEST_F(ChainRunTest, DialogThatCannotBeShownLeavesThePreviousOneActive)
{
    std::vector<std::string> log;
    TestApplC app;
    auto* first = new TestDlgC(100, &log);
    ASSERT_TRUE(app.pushDialog(first));
    // Makes the factory double fail for dialog 101, so its show is tried and comes back without a
    // widget.
    factory.failing[101] = true;
    TestDlgC broken(101, &log);
    log.clear();
    EXPECT_FALSE(app.pushDialog(&broken));
    // The old dialog is deactivated and hidden before the new one is tried, so a failure has to
    // undo both steps in reverse: show first, then activate.
    EXPECT_EQ(log, (std::vector<std::string>{"100 deactivate", "100 hide", "101 show", "100 show", "100 activate"}));
    EXPECT_EQ(app.getTopDialog(), first);
    EXPECT_EQ(app.getNextHandler(), first->getWidget());
    EXPECT_NE(first->getWidget(), nullptr);

    // After an overlay that cannot be shown only a full redraw is asked for.
    factory.failing[102] = true;
    TestDlgC brokenOverlay(102, &log);
    brokenOverlay.overlay = true;
    log.clear();
    EXPECT_FALSE(app.pushDialog(&brokenOverlay));
    // Dialog 100 was not hidden for the overlay, so nothing has to be shown again and activating
    // it is enough.
    EXPECT_EQ(log, (std::vector<std::string>{"100 deactivate", "102 show", "100 activate"}));
    EXPECT_EQ(display.fullRedraws, 1);
}

TEST_F(ChainRunTest, ShownAgainWithItsSavedState)
{
    TestApplC app;
    auto* first = new TestDlgC(100);
    ASSERT_TRUE(app.pushDialog(first));
    // Page 1 differs from the page 0 of a new widget, which makes a restored state distinguishable
    // from a fresh start.
    static_cast<DialogWidgetD*>(first->getWidget())->m_page = 1;
    ASSERT_TRUE(app.pushDialog(new TestDlgC(101)));
    // Hiding drops the widget, so whatever should survive has to be kept in the dialog itself. The
    // widget checked after the pop was given its page from there.
    EXPECT_EQ(first->getWidget(), nullptr);
    EXPECT_TRUE(first->hasSavedState());
    delete app.popDialog();
    ASSERT_NE(first->getWidget(), nullptr);
    EXPECT_EQ(static_cast<DialogWidgetD*>(first->getWidget())->m_page, 1);

    // Without the restore flag the dialog starts afresh.
    EXPECT_TRUE(first->setRestoreFlag(false));
    ASSERT_TRUE(app.pushDialog(new TestDlgC(101)));
    delete app.popDialog();
    EXPECT_EQ(static_cast<DialogWidgetD*>(first->getWidget())->m_page, 0);
}

TEST_F(ChainRunTest, FocusAdjustsOncePerEditByPageKind)
{
    struct CaseT
    {
        std::int32_t pageKind;
        std::vector<std::string> enter;
        std::vector<std::string> leave;
    };
    // Columns are page kind, calls on entering and calls on leaving. Kind 19, for example, enters
    // with "move 1 -1" and leaves with "move 1 1" followed by "move 1 -1"; kind 0 does nothing on
    // leaving.
    const CaseT cases[] = {
        {0, {"move 0 1"}, {}},
        {15, {"move 0 1"}, {"move 0 -1", "move 0 1"}},
        {19, {"move 1 -1"}, {"move 1 1", "move 1 -1"}},
        {20, {"move 1 1"}, {"move 1 -1", "move 1 1"}},
    };
    for (const CaseT& c : cases)
    {
        TestDlgC dialog(100);
        ASSERT_TRUE(dialog.show());
        auto* widget = static_cast<DialogWidgetD*>(dialog.getWidget());
        widget->m_pageKind = c.pageKind;
        AdgetC leaf(5, 2);
        widget->m_focused = &leaf;

        // The call log is shared by the widgets, so it is emptied to drop whatever showing the
        // dialog may have added.
        WidgetLogT::calls.clear();
        dialog.onFocusEnter(leaf, dialog);
        dialog.onFocusEnter(leaf, dialog); // once per edit
        EXPECT_EQ(WidgetLogT::calls, c.enter) << c.pageKind;
        // The state flag on the leaf marks a running edit. It is set by the first enter and
        // cleared by the first leave, and the repeated calls add no moves.
        EXPECT_TRUE(leaf.getStateFlag());

        WidgetLogT::calls.clear();
        dialog.onFocusLeave(leaf, dialog);
        dialog.onFocusLeave(leaf, dialog);
        EXPECT_EQ(WidgetLogT::calls, c.leave) << c.pageKind;
        EXPECT_FALSE(leaf.getStateFlag());
    }
}

TEST_F(ChainRunTest, FocusByIdAndChildNeedWidgets)
{
    TestDlgC dialog(100);
    AdgetC leaf(5, 42);
    // Before show there is no widget to search in, so both requests fail even though the leaf with
    // id 42 exists.
    EXPECT_FALSE(dialog.focusById(42));
    EXPECT_FALSE(dialog.focusChild(leaf));
    ASSERT_TRUE(dialog.show());
    EXPECT_TRUE(dialog.focusById(42));
    EXPECT_FALSE(dialog.focusById(43));
    EXPECT_FALSE(dialog.focusChild(leaf)); // the leaf has no widget
    DialogWidgetD leafWidget(leaf);
    EXPECT_TRUE(dialog.focusChild(leaf));
}

TEST_F(ChainRunTest, HideAndDestroyRestoreTheFullWaitMask)
{
    TestDlgC* dialog = new TestDlgC(100);
    ASSERT_TRUE(dialog->show());
    setEventWaitMask(2);
    dialog->hide();
    // Starts from a value other than the expected one, so a call that leaves it untouched would be
    // noticed.
    unsigned short mask = 0;
    getEventWaitMask(mask);
    EXPECT_EQ(mask, WAIT_MASK_ALL);
    // The dialog is already hidden here, so it is the destructor that has to widen the mask again.
    // A narrow mask left behind would keep later waits from reacting to other events.
    setEventWaitMask(223);
    delete dialog;
    getEventWaitMask(mask);
    EXPECT_EQ(mask, WAIT_MASK_ALL);
}

TEST_F(ChainRunTest, EventTimersRunOnTheDeviceTimers)
{
    EventTimerT timer;
    EXPECT_FALSE(timer.isRunning());
    timer.start(800);
    ASSERT_TRUE(timer.isRunning());
    const std::int16_t id = timer.getId();
    // The id is the device slot, one of ten numbered from 1; -1 stands for a timer that is not
    // running.
    EXPECT_GE(id, 1);
    EXPECT_LE(id, 10);

    // Time is simulated: advancing by exactly the period is enough for the timer to expire, and
    // the caller owns the event it then fetches.
    clock.advance(800);
    EventC* event = getNextEvent();
    ASSERT_NE(TimerEvtC::fromEvent(event), nullptr);
    EXPECT_EQ(TimerEvtC::fromEvent(event)->getTimerId(), id);
    delete event;

    // A new period restarts a running timer; a stopped one stays stopped.
    timer.setPeriod(300);
    EXPECT_TRUE(timer.isRunning());
    EXPECT_EQ(timer.getPeriod(), 300);
    timer.stop();
    EXPECT_EQ(timer.getId(), -1);
    // Stores the period without taking a slot. The timer runs again when startIfStopped is called.
    timer.setPeriod(500);
    EXPECT_FALSE(timer.isRunning());
    timer.startIfStopped();
    EXPECT_TRUE(timer.isRunning());
    // A period of 0 stops the running timer and gives its slot back, as the count of active timers
    // shows.
    timer.start(0);
    EXPECT_FALSE(timer.isRunning());
    EXPECT_EQ(EventMgrC::getInstance()->activeTimerCount(), 0);

    // With all ten device slots taken the timer is refused and stays at -1.
    EventTimerT all[10];
    for (EventTimerT& t : all)
        t.start(1000);
    // The eleventh start finds no slot. There is no error result, so a caller has to look at the
    // id or at isRunning.
    timer.start(1000);
    EXPECT_EQ(timer.getId(), -1);
    for (EventTimerT& t : all)
        t.stop();
}
