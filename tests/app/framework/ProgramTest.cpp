// Scripted runs of the program bases over the real event source: a main
// object with test applications and dialogs that answer device keys with
// user commands, and modal message boxes that keep serving device messages.
#include "ChainDoubles.h"

#include "app/framework/DlgCmdC.h"
#include "app/framework/JobStorageIC.h"
#include "app/framework/SystemMsgBoxesIC.h"
#include "app/framework/UserKeyFunctionsIC.h"
#include "app/framework/UserMsgBoxOnC.h"
#include "support/Eventually.h"

using namespace fw;

namespace
{
using TestMsgBoxC = UserMsgBoxOnC<MsgBoxD>;

// Action codes of the test dialogs' user commands.
enum ActionT : std::uint16_t
{
    ACT_OPEN = 1,
    ACT_CLOSE,
    ACT_REPLACE,
    ACT_START,
    ACT_SWITCH,
    ACT_HOME,
};

std::int16_t s_nextId = 1000;

void script(TestDlgC& dialog);

TestApplC* newApplication()
{
    auto* app = new TestApplC(s_nextId++);
    app->onDialog = [](TestDlgC& d) { script(d); };
    return app;
}

TestDlgC* newDialog()
{
    auto* dialog = new TestDlgC(s_nextId++);
    script(dialog[0]);
    return dialog;
}

// Keys: Enter opens a dialog, escape closes it (or ends the application at
// its first dialog), up replaces it, F1 starts an application, F2 switches
// to one, F3 returns to the main menu. The dialog answers each with a user
// command and turns it into the framework's command on the way up.
void script(TestDlgC& dialog)
{
    dialog.onKey = [](const KeyEvtC& key) -> CommandC* {
        switch (key.getKeyCode())
        {
        case 15:
            return new UserCmdC(CMD_KIND_USER, ACT_OPEN);
        case 14:
            return new UserCmdC(CMD_KIND_USER, ACT_CLOSE);
        case 19:
            return new UserCmdC(CMD_KIND_USER, ACT_REPLACE);
        case 31:
            return new UserCmdC(CMD_KIND_USER, ACT_START);
        case 32:
            return new UserCmdC(CMD_KIND_USER, ACT_SWITCH);
        case 33:
            return new UserCmdC(CMD_KIND_USER, ACT_HOME);
        default:
            return nullptr;
        }
    };
    TestDlgC* self = &dialog;
    dialog.onCommand = [self](CommandC*& command) {
        CommandC* replacement = nullptr;
        switch (command->getValue())
        {
        case ACT_OPEN:
        case ACT_REPLACE:
        {
            auto* dlg = new DlgCmdC();
            dlg->setOperation(newDialog(), command->getValue() == ACT_OPEN ? DLG_OP_OPEN : DLG_OP_REPLACE);
            replacement = dlg;
            break;
        }
        case ACT_CLOSE:
        {
            // The test application's first dialog sits at the bottom.
            auto* app = QuillIC::instance()->getTopApplication();
            if (app->getDialogStack().bottom() == self)
            {
                auto* appl = new ApplCmdC();
                appl->setOperation(nullptr, APPL_OP_END);
                replacement = appl;
            }
            else
            {
                auto* dlg = new DlgCmdC();
                dlg->setOperation(nullptr, DLG_OP_CLOSE);
                replacement = dlg;
            }
            break;
        }
        case ACT_START:
        case ACT_SWITCH:
        {
            auto* appl = new ApplCmdC();
            appl->setOperation(newApplication(), command->getValue() == ACT_START ? APPL_OP_START : APPL_OP_SWITCH);
            replacement = appl;
            break;
        }
        case ACT_HOME:
        {
            auto* appl = new ApplCmdC();
            appl->setOperation(nullptr, APPL_OP_RETURN_TO_MAIN);
            replacement = appl;
            break;
        }
        default:
            return;
        }
        replacement->setTarget(self);
        delete command;
        command = replacement;
    };
}

class ProgramTest : public FrameworkFixture
{
protected:
    std::int16_t topDialogId()
    {
        ApplicationC* app = main.getTopApplication();
        DialogAdgC* dialog = app != nullptr ? app->getTopDialog() : nullptr;
        return dialog != nullptr ? dialog->getId() : 0;
    }
    void press(unsigned short deviceKey)
    {
        key(deviceKey);
        ASSERT_TRUE(main.pass());
    }
    int countLog(const std::string& call)
    {
        const auto calls = d.log.calls();
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }

    MainD main;
};

class UserKeysD : public UserKeyFunctionsIC
{
public:
    std::int32_t getUserKeyFunction(std::int32_t key) override { return key == 23 ? function23 : 20; }
    void runQuickFunction(std::int32_t function, std::int32_t argument, CommandC*& command) override
    {
        runs.push_back(function * 1000 + argument);
        command = new NopCmdC();
    }
    std::int32_t function23 = 3;
    std::vector<int> runs;
};

// Runs the system boxes as message boxes of their own; the operator answers
// each with Enter, the Bluetooth box with escape (keys come before device
// messages, so the answer is pressed as the box opens).
class SystemBoxesD : public SystemMsgBoxesIC
{
public:
    bool runBox(BoxT box, std::int32_t, int& answer) override
    {
        static const std::int16_t ids[] = {6220, 6170, 6180, 6160, 1550, 1540, 1570, 1560, 1580, 6700};
        boxes.push_back(box);
        CDunvInterface::GetInstance()->SendAKeyEvent(box == BOX_BT_CONNECTED ? 20 : 60);
        TestMsgBoxC nested(ids[box]);
        answer = nested.run();
        return true;
    }
    std::vector<BoxT> boxes;
};

class StorageD : public JobStorageIC
{
public:
    void setOpenFailed(bool on) override { failed = on; }
    bool isOpenFailed() const override { return failed; }
    void closeDatabase() override { ++closes; }
    bool openDatabase() override { return opens++ > 0; }
    bool failed = false;
    int closes = 0;
    int opens = 0;
};
} // namespace

TEST_F(ProgramTest, ApplicationsAndDialogsDrivenByKeys)
{
    ASSERT_EQ(main.startApplication(newApplication()), 0);
    const std::int16_t menu = topDialogId();
    ApplicationC* menuApp = main.getTopApplication();

    press(60); // open
    const std::int16_t child = topDialogId();
    EXPECT_NE(child, menu);
    EXPECT_EQ(menuApp->getDialogStack().count(), 2);
    press(51); // replace
    EXPECT_NE(topDialogId(), child);
    EXPECT_EQ(menuApp->getDialogStack().count(), 2);
    press(20); // close
    EXPECT_EQ(topDialogId(), menu);
    EXPECT_EQ(menuApp->getNextHandler(), menuApp->getTopDialog()->getWidget());

    press(14); // start a program over the menu
    EXPECT_EQ(main.count(), 2u);
    auto* program = static_cast<TestApplC*>(main.getTopApplication());
    EXPECT_EQ(static_cast<TestApplC*>(menuApp)->stops, 1);
    press(60);
    press(15); // switch to another program
    EXPECT_EQ(main.count(), 2u);
    EXPECT_NE(main.getTopApplication(), program);
    press(20); // its first dialog ends it: the menu is active again
    EXPECT_EQ(main.count(), 1u);
    EXPECT_EQ(topDialogId(), menu);
    EXPECT_EQ(static_cast<TestApplC*>(menuApp)->starts, 2);
    press(60); // and takes keys again
    EXPECT_EQ(menuApp->getDialogStack().count(), 2);

    press(14);
    press(14);
    press(16); // home: back to the menu application
    EXPECT_EQ(main.count(), 1u);
    EXPECT_EQ(main.commands, main.events);

    // A key without an application code reaches the dialog and is not set.
    const int before = static_cast<TestDlgC*>(menuApp->getTopDialog())->events;
    press(13);
    EXPECT_EQ(static_cast<TestDlgC*>(menuApp->getTopDialog())->events, before + 1);
}

TEST_F(ProgramTest, StoppingAProgramEndsDistanceTracking)
{
    ASSERT_EQ(main.startApplication(newApplication()), 0);
    ASSERT_EQ(main.startApplication(newApplication()), 0);
    ASSERT_EQ(devSetStatus(167, 1), 0);
    press(16); // back to the menu: the program is stopped and ended
    EXPECT_EQ(countLog("measDist 0 1"), 1);
    ASSERT_EQ(devSetStatus(167, 0), 0);
    ASSERT_EQ(main.startApplication(newApplication()), 0);
    EXPECT_EQ(countLog("measDist 0 1"), 1);
}

TEST_F(ProgramTest, LongScriptedRunLeavesNothingBehind)
{
    ASSERT_EQ(main.startApplication(newApplication()), 0);
    // Enter, up, escape, F1, F2, F3 in a fixed pseudo-random order.
    const unsigned short keys[] = {60, 60, 51, 20, 14, 60, 51, 15, 20, 60, 20, 14, 14, 16, 13, 60, 20, 20};
    unsigned seed = 7;
    int handled = 0;
    for (int i = 0; i < 6000; ++i)
    {
        seed = seed * 1103515245u + 12345u;
        key(keys[(seed >> 8) % (sizeof keys / sizeof keys[0])]);
        handled += main.pass() ? 1 : 0;
        ASSERT_GE(main.count(), 1u);
        ASSERT_LE(main.count(), 6u);
        ASSERT_TRUE(main.getTopApplication()->getDialogStack().isConsistent());
    }
    EXPECT_EQ(handled, 6000);
    // Each application shows exactly its topmost dialog; nothing else lives.
    int shown = 0;
    int stacked = 0;
    for (size_t i = 0; i < main.count(); ++i)
    {
        shown += main.at(i)->getTopDialog() != nullptr ? 1 : 0;
        stacked += main.at(i)->getDialogStack().count();
    }
    EXPECT_EQ(LiveT::widgets, shown);
    EXPECT_EQ(LiveT::dialogs, stacked);
    EXPECT_EQ(LiveT::applications, static_cast<int>(main.count()));
    main.returnToMain();
    EXPECT_EQ(LiveT::applications, 1);
}

TEST_F(ProgramTest, MessageBoxAnswersAndSwallowsOtherKeys)
{
    ASSERT_EQ(main.startApplication(newApplication()), 0);
    DialogAdgC* below = main.getTopApplication()->getTopDialog();
    struct CaseT
    {
        std::vector<unsigned short> keys;
        int answer;
    };
    const CaseT cases[] = {{{20}, 0}, {{60}, 1}, {{51, 5, 60}, 1}};
    for (const CaseT& c : cases)
    {
        for (unsigned short k : c.keys)
            key(k);
        TestMsgBoxC box(5000);
        EXPECT_FALSE(box.isOverlay());
        EXPECT_EQ(box.run(), c.answer);
        EXPECT_EQ(box.events, static_cast<int>(c.keys.size()));
    }
    // The dialog below kept its widgets and is the application's handler again.
    EXPECT_EQ(main.getTopApplication()->getTopDialog(), below);
    EXPECT_NE(below->getWidget(), nullptr);
    EXPECT_EQ(main.getTopApplication()->getNextHandler(), below->getWidget());
    EXPECT_EQ(static_cast<TestDlgC*>(below)->events, 0);
}

TEST_F(ProgramTest, UserKeysInsideABox)
{
    ASSERT_EQ(main.startApplication(newApplication()), 0);
    UserKeysD functions;
    UserKeyFunctionsIC::install(&functions);
    // Function 3 is swallowed in box 5940, run in any other box.
    key(56);
    key(20);
    TestMsgBoxC swallowing(5940);
    EXPECT_EQ(swallowing.run(), 0);
    EXPECT_TRUE(functions.runs.empty());
    key(56);
    key(20);
    TestMsgBoxC other(5941);
    EXPECT_EQ(other.run(), 0);
    EXPECT_EQ(functions.runs, std::vector<int>{3104});
    // A key without a quick function gives the error beep.
    key(62);
    key(20);
    TestMsgBoxC third(5942);
    EXPECT_EQ(third.run(), 0);
    EXPECT_EQ(countLog("beepAlarm"), 1);
    UserKeyFunctionsIC::install(nullptr);
}

TEST_F(ProgramTest, NestedBoxesServeDeviceMessages)
{
    ASSERT_EQ(main.startApplication(newApplication()), 0);
    SystemBoxesD boxes;
    SystemMsgBoxesIC::install(&boxes);
    StorageD storage;
    JobStorageIC::install(&storage);

    message(2);  // battery: the battery box opens over the box
    message(2);  // once shown, not again
    message(30); // power-off request: ignored while a box runs
    message(31); // menu states reset
    message(25); // internal memory gone (application code 26)
    message(26); // back (code 27); the first reopen fails: memory-full box
    message(26); // back again: reopened
    message(10); // Bluetooth connected box, answered "no"
    message(6);  // shut-down: closes the box and goes on to the main loop
    TestMsgBoxC box(5000);
    EXPECT_EQ(box.run(), 0);
    std::unique_ptr<EventC> after(getNextEvent());
    ASSERT_NE(MirtEvtC::fromEvent(after.get()), nullptr);
    EXPECT_EQ(MirtEvtC::fromEvent(after.get())->getCode(), 6);

    EXPECT_TRUE(main.batteryShown);
    EXPECT_EQ(boxes.boxes, (std::vector<SystemMsgBoxesIC::BoxT>{SystemMsgBoxesIC::BOX_BATTERY,
                                                                 SystemMsgBoxesIC::BOX_INT_MEMORY_FULL,
                                                                 SystemMsgBoxesIC::BOX_BT_CONNECTED}));
    EXPECT_EQ(main.menuResets, 1);
    EXPECT_EQ(storage.closes, 1);
    EXPECT_FALSE(storage.failed);
    EXPECT_EQ(status(82), 1);
    EXPECT_EQ(main.count(), 1u);

    // The battery box itself does not open a second one.
    main.batteryShown = false;
    boxes.boxes.clear();
    message(2);
    message(6);
    TestMsgBoxC battery(6170);
    EXPECT_EQ(battery.run(), 0);
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_FALSE(main.batteryShown);
    delete getNextEvent();

    JobStorageIC::install(nullptr);
    SystemMsgBoxesIC::install(nullptr);
}

TEST_F(ProgramTest, ChecksGoOnWhileABoxWaits)
{
    ASSERT_EQ(main.startApplication(newApplication()), 0);
    // The clock stops once the second check is through, so the box's own
    // timers cannot come due while the operator reaches for the key; and it
    // waits while a timer event is queued, so a box that a loaded machine has
    // not run yet never falls behind the clock.
    ClockPumpC pump(
        clock, 500, [&] { return main.periodicChecks.load() >= 2 || EventMgrC::getInstance()->hasQueuedEvents(); },
        [] { return EventMgrC::getInstance()->hasBlockedWaiter(); });
    std::thread operatorThread([&] {
        EXPECT_TRUE(eventually([&] { return main.periodicChecks.load() >= 2; }, std::chrono::seconds(20)));
        key(20);
    });
    TestMsgBoxC box(5000);
    EXPECT_EQ(box.run(), 0);
    operatorThread.join();
    EXPECT_GE(main.periodicChecks.load(), 2);
    // The box's own timers run until it is destroyed; neither reached the
    // message-box base.
    EXPECT_TRUE(box.getPeriodicTimer().isRunning());
    EXPECT_TRUE(box.getStorageTimer().isRunning());
    EXPECT_EQ(main.storageChecks.load(), 0);
    EXPECT_EQ(box.otherTimers, 0);
}
