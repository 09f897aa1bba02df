#include "platform/ProcessC.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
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

namespace
{
// A line of a /proc status file, after its name ("" when missing).
std::string procStatusField(const std::string& text, const std::string& name)
{
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line))
        if (line.rfind(name + ":", 0) == 0)
            return line.substr(name.size() + 1);
    return {};
}

std::string childOutput(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void ignoredByTheChild(int) {}
} // namespace

// The child runs with the signal mask the caller had (none blocked here),
// keeps what the caller ignores and loses its handlers, whatever the start
// blocked on the way; its output goes to the file asked for, errors too;
// the caller's own mask is as it was.
TEST(ProcessTest, AChildStartsWithTheCallersMaskAndItsOwnOutput)
{
    const std::string out = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/process-test-" +
                            std::to_string(::getpid()) + ".txt";
    struct sigaction handler {};
    handler.sa_handler = ignoredByTheChild;
    sigemptyset(&handler.sa_mask);
    struct sigaction oldTerm {};
    struct sigaction oldUsr2 {};
    ASSERT_EQ(::sigaction(SIGTERM, &handler, &oldTerm), 0);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ASSERT_EQ(::sigaction(SIGUSR2, &ignore, &oldUsr2), 0);
    sigset_t before;
    sigset_t after;
    ::pthread_sigmask(SIG_SETMASK, nullptr, &before);

    // cat itself (no shell between, which may set its own mask).
    ProcessC child;
    child.setOutputFile(out);
    ASSERT_TRUE(child.start("/bin/cat", {"/proc/self/status"}));
    ::pthread_sigmask(SIG_SETMASK, nullptr, &after);
    int code = ProcessC::NO_EXIT_CODE;
    ASSERT_TRUE(child.wait(60000, code));
    EXPECT_EQ(code, 0);
    ::sigaction(SIGTERM, &oldTerm, nullptr);
    ::sigaction(SIGUSR2, &oldUsr2, nullptr);

    for (int sig = 1; sig < NSIG; ++sig)
        EXPECT_EQ(sigismember(&before, sig), sigismember(&after, sig)) << "signal " << sig;
    const std::string text = childOutput(out);
    // Nothing blocked, SIGUSR2 still ignored.
    EXPECT_EQ(procStatusField(text, "SigBlk").find_first_not_of("0\t "), std::string::npos) << text;
    const unsigned long long ignored = std::strtoull(procStatusField(text, "SigIgn").c_str(), nullptr, 16);
    EXPECT_NE(ignored & (1ull << (SIGUSR2 - 1)), 0u) << text;

    ProcessC errors;
    errors.setOutputFile(out);
    ASSERT_TRUE(errors.start(SHELL, {"-c", "echo to-output; echo to-error >&2"}));
    ASSERT_TRUE(errors.wait(60000, code));
    EXPECT_EQ(childOutput(out), "to-output\nto-error\n");
    std::remove(out.c_str());
}

// A program that is there but cannot be run fails the start like a missing
// one, and leaves no child behind: the next start is free.
TEST(ProcessTest, AProgramThatCannotRunFailsTheStart)
{
    const std::string file = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") +
                             "/process-test-plain-" + std::to_string(::getpid());
    std::ofstream(file) << "not a program\n";
    ::chmod(file.c_str(), 0644);
    ProcessC child;
    EXPECT_FALSE(child.start(file, {}));
    EXPECT_FALSE(child.started());
    ProcessC output;
    output.setOutputFile("/nonexistent/folder/out.txt");
    EXPECT_FALSE(output.start(SHELL, {"-c", "exit 0"}));
    ASSERT_TRUE(child.start(SHELL, {"-c", "exit 4"}));
    int code = ProcessC::NO_EXIT_CODE;
    EXPECT_TRUE(child.wait(-1, code));
    EXPECT_EQ(code, 4);
    std::remove(file.c_str());
}
