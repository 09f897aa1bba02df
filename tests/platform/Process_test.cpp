#include "platform/ProcessC.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

using plat::ProcessC;

namespace
{
const std::string SHELL = "/bin/sh";
} // namespace

// How a child ended comes back as its exit code, a signal as 128 + the
// signal number, whichever way the wait is asked (for ever or with a time-out
// longer than the child runs).
TEST(ProcessTest, TheWaitGivesHowTheChildEnded)
{
    struct CaseT
    {
        std::string script;
        int timeoutMs;
        int code;
    };
    const CaseT cases[] = {
        {"exit 0", -1, 0},
        {"exit 3", -1, 3},
        {"exit 75", 60000, 75},
        {"kill -TERM $$", -1, 128 + SIGTERM},
        {"kill -KILL $$", 60000, 128 + SIGKILL},
    };
    for (const CaseT& c : cases) {
        ProcessC child;
        ASSERT_TRUE(child.start(SHELL, {"-c", c.script})) << c.script;
        int code = ProcessC::NO_EXIT_CODE;
        EXPECT_TRUE(child.wait(c.timeoutMs, code)) << c.script;
        EXPECT_EQ(code, c.code) << c.script;
        EXPECT_FALSE(child.started()) << c.script;
        // Reaped: a second wait has no child to wait for.
        EXPECT_FALSE(child.wait(0, code)) << c.script;
        EXPECT_EQ(code, ProcessC::NO_EXIT_CODE) << c.script;
    }
}

// A child that is still running: a wait without time left returns at once
// with no code and leaves the child to run, so it can be waited for again.
TEST(ProcessTest, AWaitThatRunsOutLeavesTheChildToRun)
{
    ProcessC child;
    // Runs far longer than the test: it ends when it is killed.
    ASSERT_TRUE(child.start(SHELL, {"-c", "exec sleep 600"}));
    int code = 0;
    EXPECT_FALSE(child.wait(0, code));
    EXPECT_EQ(code, ProcessC::NO_EXIT_CODE);
    EXPECT_TRUE(child.started());
    ASSERT_TRUE(child.kill());
    EXPECT_TRUE(child.wait(-1, code));
    EXPECT_EQ(code, 128 + SIGKILL);
    EXPECT_FALSE(child.kill()); // nothing held any more
}

TEST(ProcessTest, NothingStartedNothingToWaitFor)
{
    ProcessC none;
    int code = 0;
    EXPECT_FALSE(none.wait(-1, code));
    EXPECT_EQ(code, ProcessC::NO_EXIT_CODE);
    EXPECT_FALSE(none.requestEnd());
    ProcessC missing;
    EXPECT_FALSE(missing.start("/nonexistent/program", {}));
    EXPECT_FALSE(missing.started());
}
