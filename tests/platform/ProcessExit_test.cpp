// Ending the process for power-off and restart.
#include <gtest/gtest.h>

#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/ProcessExit.h"
#include "support/Eventually.h"

namespace
{
// A thread blocked reading standard input (as the starter's script reader is)
// holds its lock; the process still ends, with the code, and what was written
// to standard output is out.
void endWhileStandardInputIsRead()
{
    // A process that hangs instead is ended by the alarm: the test fails, not waits.
    ::alarm(10);
    int fds[2];
    if (::pipe(fds) != 0 || ::dup2(fds[0], STDIN_FILENO) < 0)
        std::_Exit(99);
    std::atomic<long> readerTask{0};
    std::thread reader([&readerTask] {
        readerTask.store(::syscall(SYS_gettid));
        char line[64];
        while (std::fgets(line, sizeof line, stdin) != nullptr)
        {
        }
    });
    reader.detach();
    // The reader inside fgets, holding the lock: its task blocked in the
    // read(2) of descriptor 0 (the kernel's "syscall" line: number, first argument).
    eventually(
        [&readerTask] {
            std::ifstream call("/proc/self/task/" + std::to_string(readerTask.load()) + "/syscall");
            long number = -1;
            std::string first;
            return readerTask.load() != 0 && (call >> number >> first) && number == SYS_read && first == "0x0";
        },
        std::chrono::milliseconds(9000));
    std::fputs("written before the end", stdout);
    plat::endProcess(plat::EXIT_CODE_RESTART);
}

// The end step runs before the process ends, on the ending thread, also
// when a hook takes the end (tests); removed, it runs no more.
TEST(ProcessExit, TheEndStepRunsBeforeTheEnd)
{
    std::vector<std::string> order;
    plat::setProcessEndStep([&](int code) { order.push_back("step " + std::to_string(code)); });
    plat::setProcessExitHook([&](int code) { order.push_back("end " + std::to_string(code)); });
    plat::endProcess(plat::EXIT_CODE_POWER_OFF);
    plat::setProcessEndStep({});
    plat::endProcess(plat::EXIT_CODE_RESTART);
    plat::setProcessExitHook({});
    EXPECT_EQ(order, (std::vector<std::string>{"step 0", "end 0", "end 75"}));
}

void endWithAStep()
{
    plat::setProcessEndStep([](int) { std::fputs("step ran", stderr); });
    plat::endProcess(plat::EXIT_CODE_POWER_OFF);
}

TEST(ProcessExitDeathTest, TheEndStepRunsWhenTheProcessEnds)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(endWithAStep(), ::testing::ExitedWithCode(plat::EXIT_CODE_POWER_OFF), "step ran");
}

TEST(ProcessExitDeathTest, EndsWhileAThreadReadsStandardInput)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(endWhileStandardInputIsRead(), ::testing::ExitedWithCode(plat::EXIT_CODE_RESTART), "");
}
} // namespace
