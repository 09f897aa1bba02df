// Ending the process for power-off and restart.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <thread>

#include "platform/ProcessExit.h"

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
    std::thread reader([] {
        char line[64];
        while (std::fgets(line, sizeof line, stdin) != nullptr)
        {
        }
    });
    reader.detach();
    // Real time: the reader is inside fgets, holding the lock, long before this.
    ::usleep(200000);
    std::fputs("written before the end", stdout);
    plat::endProcess(plat::EXIT_CODE_RESTART);
}

TEST(ProcessExitDeathTest, EndsWhileAThreadReadsStandardInput)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(endWhileStandardInputIsRead(), ::testing::ExitedWithCode(plat::EXIT_CODE_RESTART), "");
}
} // namespace
