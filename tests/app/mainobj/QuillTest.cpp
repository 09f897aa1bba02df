// The application stack of the main object and its main loop.
#include "MainDoubles.h"

#include "app/framework/AppStackT.h"
#include "app/framework/QuillC.h"

namespace mo
{
namespace
{
// Most tests here use a local QuillC, so that its destruction can be part of the check; the loop
// test uses the fixture's main object.
class QuillTest : public MainFixture
{
protected:
    // n applications started on a fresh main object.
    std::vector<TestApplC*> startApps(QuillC& q, int n)
    {
        // These pointers are for looking only: once started, an application belongs to the stack,
        // and its pointer dangles after it has been ended or replaced.
        std::vector<TestApplC*> apps;
        for (int i = 0; i < n; ++i)
        {
            apps.push_back(new TestApplC(static_cast<std::int16_t>(100 + i)));
            EXPECT_EQ(q.startApplication(apps.back()), 0);
        }
        return apps;
    }
};

TEST_F(QuillTest, StackHoldsSixAndRefusesTheSeventhUntouched)
{
    AppStackT stack;
    EXPECT_TRUE(stack.isEmpty());
    EXPECT_EQ(stack.pop(), nullptr);
    {
        // The inner scope destroys the QuillC before the live counts are checked, which shows that
        // it deletes the six applications and their dialogs.
        QuillC q;
        auto apps = startApps(q, 6);
        EXPECT_TRUE(q.getAppStack().isFull());
        EXPECT_TRUE(q.getAppStack().isConsistent());
        auto* seventh = new TestApplC(200);
        // A refusal with -1 takes no ownership, so the test still holds the seventh until the
        // command below gets it.
        EXPECT_EQ(q.startApplication(seventh), -1);
        EXPECT_EQ(seventh->starts, 0);
        EXPECT_EQ(apps[5]->stops, 0) << "the topmost one is not stopped for a refused start";
        EXPECT_EQ(q.getTopApplication(), apps[5]);
        EXPECT_EQ(q.getNextHandler(), apps[5]);
        // The command that carried it deletes what the stack did not take.
        auto* cmd = new ApplCmdC();
        cmd->setOperation(seventh, APPL_OP_START);
        cmd->setExecutor(&q);
        EXPECT_TRUE(cmd->execute());
        delete cmd;
        // Six and not seven: the command tried the start again, was refused and deleted its
        // application.
        EXPECT_EQ(fw::LiveT::applications, 6);
        EXPECT_EQ(q.startApplication(nullptr), -1);
        EXPECT_EQ(q.switchApplication(nullptr), -1);
    }
    EXPECT_EQ(fw::LiveT::applications, 0);
    EXPECT_EQ(fw::LiveT::dialogs, 0);
}

TEST_F(QuillTest, EndAndReturnKeepTheBottomApplication)
{
    QuillC q;
    auto apps = startApps(q, 1);
    // The only application cannot be ended, and it stays on top.
    EXPECT_EQ(q.endApplication(), -1);
    EXPECT_EQ(q.getTopApplication(), apps[0]);
    // These three go on top of the one already there, making four. Ending one leaves three, and
    // returnToMain then cuts the stack to the bottom one.
    apps = startApps(q, 3);
    EXPECT_EQ(q.endApplication(), 0);
    EXPECT_EQ(q.getTopApplication(), apps[1]);
    EXPECT_EQ(apps[1]->starts, 2) << "the one below is started again";
    // Turned off first so that returnToMain switching it on again can be seen.
    q.setDisplayRefresh(false);
    EXPECT_EQ(q.returnToMain(), 0);
    EXPECT_EQ(q.getAppStack().count(), 1);
    EXPECT_TRUE(q.getDisplayRefresh());
    EXPECT_EQ(fw::LiveT::applications, 1);
}

TEST_F(QuillTest, RefusedStartOrSwitchLeavesThePreviousApplicationOnTopAndStarted)
{
    QuillC q;
    auto apps = startApps(q, 1);
    TestApplC* first = apps[0];

    // The false makes the new application refuse its start. Unlike -1, the result -2 comes after
    // the previous one was stopped, hence its second start below.
    EXPECT_EQ(q.startApplication(new TestApplC(300, false)), -2);
    EXPECT_EQ(q.getTopApplication(), first);
    EXPECT_EQ(q.getNextHandler(), first);
    EXPECT_EQ(first->stops, 1);
    EXPECT_EQ(first->starts, 2);
    EXPECT_NE(first->getNextHandler(), nullptr) << "its dialog takes events again";

    EXPECT_EQ(q.switchApplication(new TestApplC(301, false)), -2);
    EXPECT_EQ(q.getTopApplication(), first);
    EXPECT_EQ(q.getNextHandler(), first);
    EXPECT_EQ(first->stops, 2);
    EXPECT_EQ(first->starts, 3) << "a refused switch must not leave a stopped application on top";
    EXPECT_NE(first->getNextHandler(), nullptr);
    // The refused applications were deleted by the calls themselves, so the test must not delete
    // them.
    EXPECT_EQ(fw::LiveT::applications, 1);

    auto* replacement = new TestApplC(302);
    // From here first is deleted and must not be touched again.
    EXPECT_EQ(q.switchApplication(replacement), 0);
    EXPECT_EQ(q.getTopApplication(), replacement);
    EXPECT_EQ(q.getAppStack().count(), 1);
    EXPECT_EQ(fw::LiveT::applications, 1);
}

TEST_F(QuillTest, ShutdownMessageEmptiesTheStackAndDropsAnAnswerIntoIt)
{
    QuillC q;
    auto apps = startApps(q, 2);
    q.setRunning(QuillC::RUNNING);
    // The topmost dialog answers the message with a command aimed at its
    // application, which the shut-down deletes.
    CommandC* command = new UserCmdC(CMD_KIND_USER, 1);
    command->setTarget(apps[1]);
    MirtEvtC message(6, 0);
    q.onShutdownMessage(&message, command);
    // The original command pointed at a deleted application, so running it would reach freed
    // memory; a command that does nothing takes its place.
    ASSERT_NE(toNopCmd(command), nullptr);
    delete command;
    EXPECT_EQ(q.isRunning(), QuillC::SHUT_DOWN);
    EXPECT_TRUE(q.getAppStack().isEmpty());
    EXPECT_EQ(q.getNextHandler(), nullptr);
    EXPECT_EQ(fw::LiveT::applications, 0);

    command = nullptr;
    MirtEvtC other(5, 0);
    QuillC idle;
    idle.onShutdownMessage(&other, command);
    // Another message number leaves the command as it was.
    EXPECT_EQ(command, nullptr);
}

TEST_F(QuillTest, LoopRedrawsTurnsOnEmptyFetchesAndEndsInThePassOfTheShutdownMessage)
{
    auto* app = new TestApplC(100);
    ASSERT_EQ(main->startApplication(app), 0);
    main->setRunning(QuillC::RUNNING);
    int result = -1;
    // The qualified name runs the plain loop of QuillC, without the start-up and shut-down work of
    // TamselC::run().
    std::thread loop([&] { result = main->QuillC::run(); });
    {
        ClockPumpC pump(clock, 1000);
        // Two empty fetches of 10 s each, each followed by a redraw.
        while (graphics.dialogDraws.load() < 3)
            std::this_thread::yield();
        key(60);
        message(6);
        // Joined inside the pump's scope so the clock keeps moving until the loop has ended;
        // result may be read only after this.
        loop.join();
    }
    EXPECT_EQ(result, 0);
    EXPECT_EQ(main->isRunning(), QuillC::SHUT_DOWN);
    EXPECT_TRUE(main->getAppStack().isEmpty());
    EXPECT_FALSE(main->getDisplayRefresh()) << "the event source stops the redraw on the shut-down message";
    EXPECT_EQ(graphics.lastDrawn, 100);
    EXPECT_EQ(fw::LiveT::applications, 0);
}
} // namespace
} // namespace mo
