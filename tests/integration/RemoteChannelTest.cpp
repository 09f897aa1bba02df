// The real device services on the simulator's links: an outside program
// (Python with pyserial) writes a line on the cable port's client end; the
// line reaches the application side through receiveRS232Message, and the
// reply goes back to the channel that received it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "devices/interface/CDunvInterface.h"
#include "sim/InstrumentSimC.h"
#include "support/Eventually.h"
#include "support/TempRootC.h"

namespace
{
namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST(RemoteChannelIntegration, APythonClientOnTheCablePortReachesTheApplicationAndGetsTheReply)
{
    TempRootC root;
    ASSERT_TRUE(root.valid());
    fs::copy(ORLA_RESOURCE_DIR, root.root(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    InstrumentSimC sim;
    ASSERT_EQ(sim.start(), plat::Rc::Ok);
    const InstrumentSimC::PortT* cable = sim.port(u"COM4:");
    ASSERT_NE(cable, nullptr);

    CDunvInterface* dunv = CDunvInterface::GetInstance();
    ASSERT_TRUE(dunv->Init());
    ASSERT_TRUE(dunv->Start());

    // Debian's python3 is the one that has python3-serial; another python3
    // on the PATH may not.
    std::string command = "/usr/bin/python3 " ORLA_SOURCE_DIR "/tests/integration/python/serial_client.py '" +
                          cable->clientPath + "' 'SURVEY,42,ready' 20 2>&1";
    FILE* client = ::popen(command.c_str(), "r");
    ASSERT_NE(client, nullptr);

    char line[1100] = {};
    const bool received =
        eventually([&] { return dunv->receiveRS232Message(line, sizeof line) == 0; }, std::chrono::seconds(20));
    EXPECT_TRUE(received);
    EXPECT_STREQ(line, "SURVEY,42,ready");
    EXPECT_EQ(dunv->sendRS232Message("ACK,42"), 0) << "the reply goes to the channel of the last line";

    std::string output;
    char buf[256];
    while (std::fgets(buf, sizeof buf, client) != nullptr)
        output += buf;
    int status = ::pclose(client);
    EXPECT_EQ(status, 0) << output;
    EXPECT_EQ(output, "ACK,42\n");

    EXPECT_TRUE(dunv->Stop());
    EXPECT_TRUE(dunv->Cleanup());
    CDunvInterface::DestroyInstance();
    sim.stop();
}
} // namespace
