// The real starter on a root whose simulator cannot start (a damaged scene
// file) while the port map still names pseudo-terminals of an earlier run,
// which by now belong to another program (here: the test). Mended: the
// instrument opened them, wrote main-board and EDM commands into them and
// answered requests typed into them. The failed simulator withdraws its
// ports first; the starter says why it failed, naming the scene's line.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "StarterRunFixture.h"
#include "platform/PortMap.h"
#include "platform/PseudoTerminalC.h"

namespace
{
using starterframes::StarterRunC;
namespace fs = std::filesystem;

class StaleLinksRun : public StarterRunC
{
};

TEST_F(StaleLinksRun, AFailedSimulatorLeavesNoEarlierPortInUseAndNamesTheSceneLine)
{
    // Another program's terminals under the names an earlier run left in the map.
    const char16_t* const names[] = {u"COM2:", u"COM3:", u"COM4:", u"COM6:", u"STM1:"};
    std::vector<std::unique_ptr<plat::PseudoTerminalC>> owned;
    for (const char16_t* name : names)
    {
        owned.push_back(std::make_unique<plat::PseudoTerminalC>());
        ASSERT_EQ(owned.back()->open(), plat::Rc::Ok);
        ASSERT_EQ(plat::setPort(name, owned.back()->devicePath()), plat::Rc::Ok);
    }
    ASSERT_EQ(plat::setUsbFunctionActive(true), plat::Rc::Ok);
    writeScene("station 0 0 0 0\ntarget P1 1 2\n");

    // Real time: the window in which a request the test types into a stale
    // link would be answered; nothing is to come, so no condition ends it.
    std::ofstream(file("script.txt")) << shot("first.png")
                                      << "# Real time: a request typed into a stale link would be answered by now\n"
                                         "wait 3000\nquit\n";
    plat::ProcessC starter;
    starter.setOutputFile(file("out.txt"));
    ASSERT_TRUE(starter.start(starterframes::STARTER, {"--root", root.root(), "--headless", "--scale", "1",
                                                       "--script", file("script.txt")}));
    // Once a frame is drawn the device services have opened what they open;
    // a request typed into a remote port would be answered from then on.
    EXPECT_TRUE(starterframes::waitInFolder(work, [&] { return fs::exists(file("first.png")); }, 120000));
    const char request[] = "%R1Q,0:\r\n";
    for (std::size_t i = 2; i < owned.size(); ++i)
    {
        std::size_t written = 0;
        EXPECT_TRUE(owned[i]->writeMaster(request, sizeof request - 1, written));
    }
    int code = -1;
    ASSERT_TRUE(starter.wait(starterframes::RUN_WAIT_MS, code));
    const std::string out = starterframes::readText(file("out.txt"));
    EXPECT_EQ(code, 0) << out;

    for (std::size_t i = 0; i < owned.size(); ++i)
    {
        char buffer[256];
        std::size_t count = 0;
        owned[i]->readMaster(buffer, sizeof buffer, count);
        EXPECT_EQ(count, 0u) << "bytes written to the terminal of " << i << ": " << std::string(buffer, count);
    }
    EXPECT_NE(out.find("the simulator did not start"), std::string::npos) << out;
    EXPECT_NE(out.find("scene.txt: line 2: target needs"), std::string::npos) << out;
    std::string mapped;
    EXPECT_EQ(plat::lookupPort(u"COM2:", mapped), plat::Rc::NotFound) << mapped;
}
} // namespace
