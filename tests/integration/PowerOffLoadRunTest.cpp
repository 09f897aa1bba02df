// The power-off at the end of a script on a loaded machine: the script's
// last keys (Enter held three seconds, "Yes" in the power-off box) begin
// the power-off and the run's end waits for the instrument to stop. The
// power-off takes over two seconds of its own (the radio's pause, the
// pools, the power transition), and under load longer: the starter must
// wait for it as long as it goes on, never end with "did not stop" and
// exit status 1. Each run: the power-off code, nothing said of a stop that
// hung, and the orderly power-off noted for the next start. CTest runs
// this case in several entries, each repeated (GTEST_REPEAT).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "StarterFrames.h"
#include "platform/ProcessC.h"
#include "platform/ProcessExit.h"
#include "support/CpuLoadC.h"
#include "support/DiskLoadC.h"
#include "support/TempRootC.h"

namespace
{
namespace fs = std::filesystem;

// Busy threads beside the instrument on its CPU: two, as 16 busy
// processes on an eight-core machine. The disk's synced writes slow the
// power-off's own (the pools): CPU load alone left it well within 3 s.
constexpr int POWER_OFF_LOAD_THREADS = 2;

TEST(PowerOffLoadRun, AScriptEndingInAPowerOffStopsCleanlyUnderLoad)
{
    TempRootC root;
    ASSERT_TRUE(root.valid());
    ASSERT_TRUE(fs::exists(starterframes::STARTER)) << starterframes::STARTER;
    fs::copy(ORLA_RESOURCE_DIR, root.root(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    const fs::path work(root.outside());
    const std::string script = (work / "power.txt").string();
    const std::string out = (work / "out.txt").string();
    // The hold is real time: Enter held for three seconds (21500: the
    // question); F1 ("Yes") is the script's last line.
    std::ofstream(script) << starterframes::PASS_LEVEL
                          << "down enter\nwait 3000\nup enter\nwaitdialog 21500\nkey f1\n";

    CpuLoadC load(POWER_OFF_LOAD_THREADS);
    DiskLoadC disk(root.outside());
    plat::ProcessC starter;
    starter.setOutputFile(out);
    ASSERT_TRUE(load.onLoadedCpu([&] {
        return starter.start(starterframes::STARTER, {"--root", root.root(), "--headless", "--script", script}, {});
    }));
    int code = -1;
    ASSERT_TRUE(starter.wait(starterframes::RUN_WAIT_MS, code));
    const std::string text = starterframes::readText(out);
    EXPECT_EQ(code, plat::EXIT_CODE_POWER_OFF) << text;
    EXPECT_EQ(text.find("did not stop"), std::string::npos) << text;
    // The power monitor's mark of an orderly power-off, which spares the
    // next start the "not switched off properly" box.
    std::ifstream info(fs::path(root.root()) / "Internal Memory" / "Debug" / "SysInfo.sys", std::ios::binary);
    char mark[2] = {};
    ASSERT_TRUE(info.read(mark, 2)) << text;
    EXPECT_EQ(static_cast<unsigned char>(mark[0]), 0xAA) << text;
    EXPECT_EQ(static_cast<unsigned char>(mark[1]), 0xBB) << text;
}
} // namespace
