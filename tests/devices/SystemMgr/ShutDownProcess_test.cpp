#include "SystemMgrFixture.h"
#include "devices/SystemMgr/CheckPowerC.h"
#include "devices/SystemUtility/SysInfoFileC.h"
#include "devices/interface/CDunvInterface.h"
#include "platform/ProcessExit.h"
#include "platform/SyncEventC.h"

#include <csignal>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

// Shut-downs across processes: a child process brings the library up in the
// parent's instrument root (the root travels in the environment) and ends
// the way the case asks; the parent then looks at what the next start sees.
namespace
{
const char* const CHILD_CASE = "ORLA_SHUTDOWN_CHILD";

// Runs this test program again as the child; its exit status, or -signal.
int runChild(const char* childCase)
{
    pid_t pid = fork();
    if (pid == 0)
    {
        setenv(CHILD_CASE, childCase, 1);
        execl("/proc/self/exe", "child", "--gtest_filter=ShutDownChild.Run", static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

using ShutDownProcessTest = SystemMgrFixture;

TEST_F(ShutDownProcessTest, KilledProcessIsCountedAsAbnormal)
{
    EXPECT_EQ(runChild("killed"), -SIGKILL);
    bool abnormal = false;
    unsigned long count = 0;
    EXPECT_FALSE(SysInfoFileC::checkPowerInfo(count));
    EXPECT_EQ(count, 1u);
    abnormal = !SysInfoFileC::checkPowerInfo(count);
    EXPECT_TRUE(abnormal); // still nobody recorded a transition
    EXPECT_EQ(count, 2u);
}

TEST_F(ShutDownProcessTest, OrderlyPowerOffIsNot)
{
    EXPECT_EQ(runChild("power-off"), plat::EXIT_CODE_POWER_OFF);
    unsigned long count = 0;
    EXPECT_TRUE(SysInfoFileC::checkPowerInfo(count));
    EXPECT_EQ(count, 0u);
}

TEST_F(ShutDownProcessTest, RestartEndsWithTheRestartCode)
{
    EXPECT_EQ(runChild("restart"), plat::EXIT_CODE_RESTART);
}

TEST_F(ShutDownProcessTest, SecondPowerMonitorMakesStartFail)
{
    EXPECT_EQ(runChild("second-monitor"), 3);
}

// The child's side; does nothing in an ordinary run.
TEST(ShutDownChild, Run)
{
    const char* which = std::getenv(CHILD_CASE);
    if (which == nullptr)
        return;
    std::string childCase = which;
    plat::setDebugOutputEnabled(false);
    CDunvInterface* dunv = CDunvInterface::GetInstance();
    if (childCase == "second-monitor")
    {
        // Another monitor's event is already there.
        plat::SyncEventC other = plat::SyncEventC::create(false, false, CheckPowerC::TERMINATE_EVENT);
        bool init = dunv->Init();
        bool start = dunv->Start();
        _exit(init && !start ? 3 : 4);
    }
    if (!dunv->Init() || !dunv->Start())
        _exit(5);
    bool abnormal = true;
    unsigned long count = 0;
    dunv->IsAbnormalShutdown(abnormal, count); // a fresh file: orderly
    if (abnormal)
        _exit(6);
    if (childCase == "killed")
        raise(SIGKILL);
    if (childCase == "power-off")
        dunv->PowerOffInf();
    if (childCase == "restart")
        CDunvInterface::SignalRestart();
    _exit(7);
}
} // namespace
