// Event handling at the head of the chain: device messages, keys, taps,
// status-bar requests, the battery and storage checks and the ways back.
#include "MainDoubles.h"

#include "app/framework/KeyCodes.h"
#include "app/framework/PoolDataEvtC.h"
#include "app/framework/ScreenSaverDisableLockC.h"
#include "app/framework/StatusBarEvtC.h"
#include "app/framework/TouchEvtC.h"

namespace mo
{
namespace
{
using BoxT = SystemMsgBoxesIC::BoxT;

class EventsTest : public MainFixture
{
protected:
    // The caller gets the pointer only to inspect the menu and must not delete it once it is
    // started. The tests that use this expect the menu's own dialog to have id 800.
    MenuApplD* startMenu()
    {
        auto* m = new MenuApplD();
        EXPECT_EQ(main->startApplication(m), 0);
        return m;
    }
    std::int16_t topDialog() { return main->getTopDialogId(); }
};

TEST_F(EventsTest, DeviceMessagesRaiseTheirBoxesAndAnswers)
{
    struct CaseT
    {
        std::int32_t code;
        std::vector<BoxT> boxes;
        int commandKind; // 0 none
    };
    // Code 99 stands for a message without an answer: neither a box nor a command may come of it.
    const CaseT cases[] = {
        {1, {SystemMsgBoxesIC::BOX_VERSION_CONFLICT}, 0},
        {3, {SystemMsgBoxesIC::BOX_TEMPERATURE}, 0},
        {5, {}, CMD_KIND_NOP},
        {8, {SystemMsgBoxesIC::BOX_SERVICE}, 0},
        {12, {SystemMsgBoxesIC::BOX_BT_LOST}, 0},
        {13, {SystemMsgBoxesIC::BOX_USB_LOST}, 0},
        {19, {SystemMsgBoxesIC::BOX_USB_REMOVED}, 0},
        {21, {SystemMsgBoxesIC::BOX_UPLOAD_BUSY}, 0},
        {22, {}, CMD_KIND_NOP},
        {23, {}, CMD_KIND_APPL},
        {30, {SystemMsgBoxesIC::BOX_POWER_OFF}, 0},
        {31, {}, CMD_KIND_NOP},
        {33, {}, CMD_KIND_NOP},
        {34, {}, CMD_KIND_NOP},
        {99, {}, 0},
    };
    // One program serves all rows, so effects on the chain and in the doubles add up over the
    // loop. The checks after it are totals, not results of the last row.
    auto* program = new TestApplC(500);
    ASSERT_EQ(main->startApplication(program), 0);
    for (const CaseT& c : cases)
    {
        // Only the box record is cleared per row; otherwise the boxes of earlier codes would show
        // up in the comparison below.
        boxes.runs.clear();
        // With false as the second argument the command comes back to the test, which has to
        // execute and delete it itself.
        CommandC* command = dispatch(new MirtEvtC(c.code, 0), false);
        std::vector<BoxT> raised;
        for (const auto& run : boxes.runs)
            raised.push_back(run.first);
        EXPECT_EQ(raised, c.boxes) << c.code;
        EXPECT_EQ(command != nullptr ? command->getKind() : 0, c.commandKind) << c.code;
        // Executing matters: the totals below include what the answers do when run, not just what
        // dispatching the messages did.
        if (command != nullptr)
        {
            command->execute();
            delete command;
        }
    }
    EXPECT_EQ(menu.menuResets, 4);
    EXPECT_EQ(programs.dataManagerPages, (std::vector<std::int32_t>{14590}));
    EXPECT_EQ(topDialog(), 14590) << "the data manager runs above the program";
    EXPECT_EQ(graphics.overlay, 1);
    EXPECT_EQ(main->isRunning(), QuillC::NOT_RUNNING) << "only message 6 ends the loop";
}

TEST_F(EventsTest, ConnectBoxesSetTheirStatusByTheAnswerAndTheLevelDialogWaitsForTheToken)
{
    // The two boxes get different answers so that the statuses can be told apart: 82 has to end at
    // 0 and 83 at 1.
    boxes.answers[SystemMsgBoxesIC::BOX_BT_CONNECTED] = 1;
    boxes.answers[SystemMsgBoxesIC::BOX_USB_CONNECTED] = 0;
    dispatch(new MirtEvtC(10, 0));
    dispatch(new MirtEvtC(11, 0));
    EXPECT_EQ(status(82), 0);
    EXPECT_EQ(status(83), 1);
    // Message 4 is sent twice, but the count ends at 1. The one sent before the token was held
    // opened nothing, neither at once nor later.
    dispatch(new MirtEvtC(4, 0));
    common.tokenHeld = true;
    dispatch(new MirtEvtC(4, 0));
    EXPECT_EQ(menu.levelDialogs, 1);
}

TEST_F(EventsTest, StorageLostAndBack)
{
    dispatch(new MirtEvtC(26, 0));
    EXPECT_TRUE(storage.openFailed);
    EXPECT_EQ(storage.closes, 1);
    // Message 27 tries to open the storage again. While that fails the flag stays set and the
    // memory-full box appears; once it succeeds the flag is cleared and the box count stays at 1.
    storage.opens = false;
    dispatch(new MirtEvtC(27, 0));
    EXPECT_TRUE(storage.openFailed);
    EXPECT_EQ(boxes.count(SystemMsgBoxesIC::BOX_INT_MEMORY_FULL), 1);
    storage.opens = true;
    dispatch(new MirtEvtC(27, 0));
    EXPECT_FALSE(storage.openFailed);
    EXPECT_EQ(boxes.count(SystemMsgBoxesIC::BOX_INT_MEMORY_FULL), 1);
}

TEST_F(EventsTest, BatteryWarningsOnceEachThenTheLowBoxAtEveryCheck)
{
    std::vector<std::pair<int, int>> seen;
    // Each level is used for one periodic check, and the pairs are running counts. 12 and 8 each
    // bring one battery warning and repeating them adds nothing, while both checks at 4 raise the
    // low-battery box.
    for (short level : {20, 12, 12, 8, 8, 4, 4})
    {
        pool.wide[90] = level;
        main->onPeriodicCheck();
        seen.emplace_back(boxes.count(SystemMsgBoxesIC::BOX_BATTERY), boxes.count(SystemMsgBoxesIC::BOX_LOW_BATTERY));
    }
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {1, 0}, {2, 0}, {2, 0}, {2, 1}, {2, 2}}));
    // The device's own battery message no longer raises the box.
    dispatch(new MirtEvtC(2, 0));
    EXPECT_EQ(boxes.count(SystemMsgBoxesIC::BOX_BATTERY), 2);
}

TEST_F(EventsTest, TiltOutOfRangeDuringTrackingEndsTheMeasurement)
{
    // The tilt is out of range for both checks, so only status 167 decides: at 0 no box appears,
    // at 2 it does. The prepared answer 1 then leads to the level dialog.
    common.inRange = false;
    boxes.answers[SystemMsgBoxesIC::BOX_COMPENSATOR_OUT_OF_RANGE] = 1;
    setStatus(167, 0);
    main->onPeriodicCheck();
    EXPECT_EQ(boxes.count(SystemMsgBoxesIC::BOX_COMPENSATOR_OUT_OF_RANGE), 0);
    setStatus(167, 2);
    main->onPeriodicCheck();
    EXPECT_EQ(boxes.count(SystemMsgBoxesIC::BOX_COMPENSATOR_OUT_OF_RANGE), 1);
    EXPECT_EQ(menu.levelDialogs, 1);
}

TEST_F(EventsTest, StorageMessagesFollowTheBands)
{
    storage.ratio = 0.97;
    std::vector<size_t> boxesSeen;
    // The estimate falls through the bands and the running count shows where a message is due: at
    // 500, at 100, at 10 and again at 5. Values between, such as 400 and 200, stay quiet because
    // their band has already been reported.
    for (std::int32_t estimate : {1000, 600, 500, 400, 200, 100, 50, 20, 10, 5})
    {
        storage.estimate = estimate;
        main->onStorageCheck();
        boxesSeen.push_back(programs.storageBoxes.size());
    }
    EXPECT_EQ(boxesSeen, (std::vector<size_t>{0, 0, 1, 1, 1, 2, 2, 2, 3, 4}));
    // The last message was raised at an estimate of 5 but carries 10, so its number is not simply
    // the current estimate.
    EXPECT_EQ(programs.storageBoxes.back().second, 10);
    // Grown back by 50 or more above the threshold: a new band, no message.
    storage.estimate = 1000;
    main->onStorageCheck();
    EXPECT_EQ(programs.storageBoxes.size(), 4u);
    EXPECT_EQ(main->getStorageThreshold(), 100000);
    // Full memory raises the memory-full box and marks the storage full.
    storage.full = true;
    main->onStorageCheck();
    EXPECT_EQ(boxes.count(SystemMsgBoxesIC::BOX_INT_MEMORY_FULL), 1);
    EXPECT_TRUE(storage.markedFull);
    // Full is taken back before the analysis is requested, so that the next check exercises the
    // analysis alone.
    storage.full = false;
    storage.wantsAnalyze = true;
    main->onStorageCheck();
    EXPECT_EQ(storage.analyses, 1);
    // The busy display was started once in the whole test, by the analysis, and ended once, so it
    // is not left standing.
    EXPECT_EQ(graphics.busy, (std::vector<std::pair<std::int16_t, std::int32_t>>{{21, 2}}));
    EXPECT_EQ(graphics.busyEnds, 1);
}

TEST_F(EventsTest, KeysLeftUnansweredGetTheirGlobalAnswers)
{
    // These are the values behind the two user keys. They differ, so the run recorded below shows
    // which one was used.
    keys.first = 3;
    keys.second = 5;
    struct CaseT
    {
        std::int32_t key;
        int kind;
    };
    const CaseT cases[] = {
        {KEY_ESC, CMD_KIND_APPL}, {17, CMD_KIND_NOP},      {KEY_63, CMD_KIND_NOP}, {KEY_TRIGGER_2, CMD_KIND_NOP},
        {KEY_TRIGGER_1, CMD_KIND_NOP}, {KEY_SYSTEM, CMD_KIND_NOP}, {KEY_USER1, CMD_KIND_USER},
        {KEY_USER2, CMD_KIND_NOP}, {0, CMD_KIND_NOP},   {KEY_ENTER, 0},
    };
    // No application has been started, so nothing further down the chain can answer and each key
    // reaches the main object's own handling. KEY_ENTER is the row that stays without an answer
    // even there.
    for (const CaseT& c : cases)
    {
        CommandC* command = dispatch(new KeyEvtC(c.key, KEY_NO_CHAR), false);
        EXPECT_EQ(command != nullptr ? command->getKind() : 0, c.kind) << c.key;
        if (command != nullptr)
        {
            // The cast gives both sides the same base type, so the comparison is between pointers
            // to the same subobject. The answers are addressed to the head of the chain.
            EXPECT_EQ(command->getTarget(), static_cast<EventHandlerC*>(main.get())) << c.key;
        }
        delete command;
    }
    // The commands above were deleted without being executed, so this run was recorded during the
    // dispatch itself. It carries 3, the value of keys.first; the 5 of keys.second does not
    // appear.
    EXPECT_EQ(keys.runs, (std::vector<std::pair<std::int32_t, std::int32_t>>{{3, 0}}));
    dispatch(new KeyEvtC(KEY_RECORD_END, KEY_NO_CHAR));
    EXPECT_EQ(boxes.count(SystemMsgBoxesIC::BOX_END_OF_KEY_SEQUENCE), 1);
}

TEST_F(EventsTest, EscapeEndsTheProgramAndAnAnsweredKeyOnlyRedraws)
{
    startMenu();
    auto* program = new TestApplC(500);
    // Set before the program starts, because dialog 500 is already on top when startApplication
    // returns. It answers ENTER only; for any other key, ESC included, it returns null and leaves
    // the key to the global handling.
    program->onDialog = [](TestDlgC& dialog) {
        dialog.onKey = [](const KeyEvtC& key) -> CommandC* {
            return key.getKeyCode() == KEY_ENTER ? new UserCmdC(CMD_KIND_USER, 1) : nullptr;
        };
    };
    ASSERT_EQ(main->startApplication(program), 0);
    dispatch(new KeyEvtC(KEY_ENTER, KEY_NO_CHAR));
    EXPECT_EQ(display.fullRedraws, 1);
    EXPECT_EQ(topDialog(), 500);
    dispatch(new KeyEvtC(KEY_ESC, KEY_NO_CHAR));
    EXPECT_EQ(topDialog(), 800);
    dispatch(new KeyEvtC(KEY_ESC, KEY_NO_CHAR));
    EXPECT_EQ(topDialog(), 800) << "the main menu is never ended by escape";
}

TEST_F(EventsTest, TapsInsideTheStatusBarGoToIt)
{
    // The points probe the edges of the bar. (319, 32) and (0, 0) lie inside; (10, 33) is one row
    // too low and (321, 5) is too far right.
    for (PointT point : {PointT(319, 32), PointT(10, 33), PointT(0, 0), PointT(321, 5)})
        dispatch(new TouchEvtC(point));
    ASSERT_EQ(graphics.taps.size(), 2u);
    EXPECT_EQ(graphics.taps[0].x, 319);
    // A y of 0 identifies the second tap as (0, 0), since the two rejected points have 33 and 5.
    EXPECT_EQ(graphics.taps[1].y, 0);
}

TEST_F(EventsTest, StatusBarRequestsStartTheirSettings)
{
    startMenu();
    for (std::int32_t value : {1, 2, 4, 6, 9, 3})
    {
        dispatch(new StatusBarEvtC(value));
        // Goes back after each request, so that every value starts from the menu and no settings
        // application is stacked on the one before.
        main->returnToMainMenu();
    }
    EXPECT_EQ(settings.created, (std::vector<std::string>{"common 1", "sysinfo", "edm 100 0", "communication"}));
    EXPECT_EQ(menu.levelDialogs, 1);
    // Only the menu is still alive, so the settings applications were really destroyed on the way
    // back and not just hidden.
    EXPECT_EQ(fw::LiveT::applications, 1);
}

TEST_F(EventsTest, ReturnToMainMenuClosesDialogsDownToTheMenuOrOpensIt)
{
    MenuApplD* m = startMenu();
    // The chain is now 800, 801 and 802 in the menu with program 500 above. One call has to end
    // the program and close 802 and 801, but keep the menu and its first dialog.
    m->pushDialog(new TestDlgC(801));
    m->pushDialog(new TestDlgC(802));
    ASSERT_EQ(main->startApplication(new TestApplC(500)), 0);
    main->returnToMainMenu();
    EXPECT_EQ(main->getTopApplication(), m);
    EXPECT_EQ(topDialog(), 800);
    // popDialog hands the dialog to the caller, hence the delete. The menu now has no dialog at
    // all, which forces the next call to open one.
    delete m->popDialog();
    main->returnToMainMenu();
    EXPECT_EQ(topDialog(), 800);
    // A count of 1 also shows that the first return reused dialog 800 and did not open a new one.
    EXPECT_EQ(menu.menuDialogs, 1);
}

TEST_F(EventsTest, SurveyRequestBringsBackTheQuickSurvey)
{
    MenuApplD* m = startMenu();
    m->pushDialog(new TestDlgC(801));
    // From the main menu: a new survey application is started.
    CommandC* command = new NopCmdC();
    // The command is passed by reference and replaced: a do-nothing command goes in and one that
    // carries an application comes out. Dialog 801 is closed on the way, but the survey's dialog
    // 2700 appears only when the command is executed.
    main->returnToSurveyOrMainMenu(command);
    ASSERT_NE(toApplCmd(command), nullptr);
    EXPECT_EQ(m->stateWord, 0);
    EXPECT_EQ(topDialog(), 800);
    main->filterCommand(command);
    command->execute();
    delete command;
    EXPECT_EQ(topDialog(), 2700);
    // From a program above the survey with a dialog above the quick survey.
    main->getTopApplication()->pushDialog(new TestDlgC(2710));
    ASSERT_EQ(main->startApplication(new TestApplC(500)), 0);
    // The second request comes in as a change of pool value 215 and not by a direct call, so the
    // path through the event handling is covered too.
    setStatus(215, 1);
    command = dispatch(new PoolDataEvtC(0, 215), false);
    ASSERT_NE(toApplCmd(command), nullptr) << "a survey with another dialog on top is ended as well";
    // This command is not executed, so the application in it never joined the chain and has to be
    // deleted by hand, before the command it is fetched from.
    delete toApplCmd(command)->getApplication();
    delete command;
    // The new survey was not started, so the menu on top proves that program 500 and the old
    // survey have both ended.
    EXPECT_EQ(main->getTopApplication(), m);
    EXPECT_EQ(programs.surveyArgs.size(), 2u);
    EXPECT_EQ(programs.surveyArgs[1], (std::pair<std::int16_t, std::int32_t>{2700, 0}));
}

TEST_F(EventsTest, PoolChangesReachTheirServices)
{
    dispatch(new PoolDataEvtC(1, 913));
    dispatch(new PoolDataEvtC(1, 45));
    dispatch(new PoolDataEvtC(0, 130));
    dispatch(new PoolDataEvtC(0, 161));
    // The calls are kept in one list, so their order is checked along with which ones were made:
    // four events lead to six calls.
    EXPECT_EQ(common.calls, (std::vector<std::string>{"report 913", "pointId", "report 45", "match", "sync", "clearRl 1"}));
    // The horizontal angle is copied to 426 and the reference status follows.
    devSetSysValue(21, 1.25, false);
    setStatus(122, 1);
    dispatch(new PoolDataEvtC(1, 21));
    // The two pool values are compared with each other and not with 1.25, so a change made while
    // storing value 21 would not fail the test.
    EXPECT_NEAR(sysValue(426), sysValue(21), 1e-9);
    EXPECT_EQ(status(121), 1);
}

// ---- screen saver -------------------------------------------------------------

class ScreenSaverTest : public MainFixture
{
protected:
    // Moves the clock of the test double, so nothing really waits. The saver reacts only when the
    // idle check runs afterwards.
    void idleFor(int seconds) { util.secondsOfDay += seconds; }
};

TEST_F(ScreenSaverTest, BecomesActiveOnlyPastTheLimitWithoutLocksAndKeepsTheSetting)
{
    setStatus(344, 3);
    ScreenSaverCtrlC* saver = ScreenSaverCtrlC::getInstance();
    ASSERT_EQ(ScreenSaverCtrlIC::instance(), saver);
    // Setting 3 has a limit of 300 seconds. Exactly 300 is not enough; the one second added
    // further down makes 301.
    idleFor(300);
    saver->checkIdle();
    EXPECT_FALSE(saver->isActive()) << "the limit must be exceeded";
    EXPECT_EQ(status(344), 3) << "the check must not wipe the operator's setting";
    {
        ScreenSaverDisableLockC lock;
        // Locking the same object twice counts once, so one release is enough. The destructor
        // gives that release at the end of the block, without a setLocked(false).
        lock.setLocked(true);
        lock.setLocked(true);
        EXPECT_EQ(ScreenSaverDisableLockC::getLockCount(), 1);
        idleFor(1);
        saver->checkIdle();
        EXPECT_FALSE(saver->isActive());
    }
    EXPECT_EQ(ScreenSaverDisableLockC::getLockCount(), 0);
    // No further time passes before this check. The 301 seconds ran up under the lock, which held
    // the saver back but did not restart the idle time.
    saver->checkIdle();
    EXPECT_TRUE(saver->isActive());
    EXPECT_EQ(menu.showsStarted, (std::vector<std::pair<std::int32_t, bool>>{{2, false}}));
    EXPECT_EQ(status(344), 3);

    // A key wakes it: the check after the activity clears the active flag.
    EXPECT_TRUE(saver->onUserActivity(true));
    EXPECT_FALSE(saver->isActive());
    EXPECT_FALSE(saver->onUserActivity(false));
}

TEST_F(ScreenSaverTest, TheWakeKeyOrTapThroughTheEventSourceEndsTheSaver)
{
    // Through the event source, as the operator meets it: the first key or
    // tap after the saver came on only wakes it; the next one counts again.
    setStatus(344, 3);
    ScreenSaverCtrlC* saver = ScreenSaverCtrlC::getInstance();
    struct CaseT
    {
        const char* input;
        std::function<void()> send;
        std::function<bool(const EventC&)> isWake;
        std::function<bool(const EventC&)> isInput;
    };
    // Each row gives one input with its two expected forms. On waking, ENTER arrives as
    // KEY_NO_FUNCTION and the tap has no point or (-1, -1); afterwards the same input must arrive
    // with its real key or position.
    const CaseT cases[] = {
        {"key", [&] { key(DEVICE_KEY_ENTER); },
         [](const EventC& e) {
             const KeyEvtC* k = KeyEvtC::fromEvent(&e);
             return k != nullptr && k->getKeyCode() == KEY_NO_FUNCTION;
         },
         [](const EventC& e) {
             const KeyEvtC* k = KeyEvtC::fromEvent(&e);
             return k != nullptr && k->getKeyCode() == KEY_ENTER;
         }},
        {"tap", [&] { dunv()->AddEvent(ADD_EVENT_TOUCH, 30, 40, 0); },
         [](const EventC& e) {
             PointT p;
             const TouchEvtC* t = TouchEvtC::fromEvent(&e);
             // getPoint is tested first, so p is compared only if it was filled in.
             return t != nullptr && (!t->getPoint(p) || p == PointT(-1, -1));
         },
         [](const EventC& e) {
             PointT p;
             const TouchEvtC* t = TouchEvtC::fromEvent(&e);
             return t != nullptr && t->getPoint(p) && p == PointT(30, 40);
         }},
    };
    for (const CaseT& c : cases) {
        SCOPED_TRACE(c.input);
        // Both rounds use the same saver, so each has to let it come on again: 301 seconds is just
        // past the 300 of setting 3.
        idleFor(301);
        saver->checkIdle();
        ASSERT_TRUE(saver->isActive());
        c.send();
        // The event belongs to the caller, so the unique_ptr frees it even if an assertion leaves
        // the test early.
        std::unique_ptr<EventC> wake(getNextEvent());
        ASSERT_NE(wake, nullptr);
        EXPECT_TRUE(c.isWake(*wake));
        EXPECT_FALSE(saver->isActive()) << "the wake-up runs the idle check";
        c.send();
        std::unique_ptr<EventC> next(getNextEvent());
        ASSERT_NE(next, nullptr);
        EXPECT_TRUE(c.isInput(*next)) << "the next input is not eaten";
    }
}

TEST_F(ScreenSaverTest, AShowWithoutSlidesTurnsTheSaverOff)
{
    setStatus(344, 2);
    menu.showHasSlides = false;
    ScreenSaverCtrlC* saver = ScreenSaverCtrlC::getInstance();
    // Setting 2 has a limit below 121 seconds, so this check tries to start the show.
    idleFor(121);
    saver->checkIdle();
    EXPECT_EQ(menu.showsForgotten, 1);
    // Here the setting itself is overwritten with 0, whereas a show that does start leaves it as
    // it was.
    EXPECT_EQ(status(344), 0);
    // The limits do not simply grow with the setting: 0 gives 0, 4 gives 600 seconds and 9 gives
    // only 60.
    EXPECT_EQ(ScreenSaverCtrlC::idleLimitSeconds(0), 0u);
    EXPECT_EQ(ScreenSaverCtrlC::idleLimitSeconds(4), 600u);
    EXPECT_EQ(ScreenSaverCtrlC::idleLimitSeconds(9), 60u);
}
} // namespace
} // namespace mo
