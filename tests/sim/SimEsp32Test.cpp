/*
 * Checks the simulated ESP32 module in two ways: answer() is given command lines and its exact
 * reply text compared, and a started module is spoken to through a port opened from the port map.
 * Scene text decides which networks exist, which commands are refused and whether the module is
 * busy or silent. The rows of a command table go to one module in order, so a row may rest on
 * state set by an earlier one. On the line, the module takes commands only after start() and
 * setPowered(true).
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/PortMap.h"
#include "platform/PseudoTerminalC.h"
#include "platform/SerialDeviceC.h"
#include "sim/SimEsp32C.h"
#include "sim/SimSceneC.h"
#include "support/Eventually.h"
#include "support/TempRootC.h"

namespace
{
// A bad scene is reported with EXPECT, because ASSERT may stand only in functions that return
// void; the caller still gets a scene.
SimSceneC esp32Scene(const char* text)
{
    SimSceneC scene;
    std::istringstream in(text);
    std::string error;
    EXPECT_TRUE(scene.parse(in, error)) << error;
    return scene;
}

TEST(SimEsp32, NetworksAndTheServerComeFromTheScene)
{
    const SimSceneC scene =
        esp32Scene("wifi site -48 3 pw\nwifi \"\" -60 0\nwifi-address 10.1.2.3\nble-mtu 40\n");
    ASSERT_EQ(scene.wifiNetworks.size(), 2u);
    // Two quotes in the scene stand for a network with an empty SSID.
    EXPECT_EQ(scene.wifiNetworks[1].ssid, "");
    plat::PseudoTerminalC pty;
    ASSERT_EQ(pty.open(), plat::Rc::Ok);
    SimEsp32C module(pty, scene);
    // Order matters: AT+CWJAP? can name the network only after the join two rows up. A wrong
    // password fails with code 2 and an unknown network with 3. The server is started last and is
    // still running at the check after the loop.
    struct
    {
        const char* command;
        const char* answer;
    } cases[] = {
        {"AT+CWLAP", "+CWLAP:(3,\"site\",-48)\r\n+CWLAP:(0,\"\",-60)\r\n\r\nOK\r\n"},
        {"AT+CWJAP=\"site\",\"wrong\"", "+CWJAP:2\r\n\r\nFAIL\r\n"},
        {"AT+CWJAP=\"other\",\"pw\"", "+CWJAP:3\r\n\r\nFAIL\r\n"},
        {"AT+CWJAP=\"site\",\"pw\"", "WIFI CONNECTED\r\nWIFI GOT IP\r\n\r\nOK\r\n"},
        {"AT+CWJAP?", "+CWJAP:\"site\",\"24:0a:c4:00:11:22\",6,-48\r\n\r\nOK\r\n"},
        {"AT+CIPSTA?", "+CIPSTA:ip:\"10.1.2.3\"\r\n+CIPSTA:gateway:\"192.168.4.1\"\r\n"
                       "+CIPSTA:netmask:\"255.255.255.0\"\r\n\r\nOK\r\n"},
        {"AT+BLECFGMTU?", "+BLECFGMTU:0,40\r\n\r\nOK\r\n"},
        {"AT+BLEADVSTART", "\r\nERROR\r\n"}, // BLE not initialised
        {"AT+CIPSEND=0,5", "link is not valid\r\n\r\nERROR\r\n"},
        {"AT+CIPSERVER=1,8080", "\r\nOK\r\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(module.answer(c.command), c.answer) << c.command;
    EXPECT_TRUE(module.isTcpServerRunning());
    EXPECT_FALSE(module.peerCommand("tcp open"));
    // Closing and disconnecting are accepted although no peer was connected.
    EXPECT_TRUE(module.peerCommand("tcp close"));
    EXPECT_TRUE(module.peerCommand("ble disconnect"));
}

TEST(SimEsp32, SceneItemsMakeItRefuseOrBusy)
{
    const SimSceneC scene = esp32Scene("esp32 refuse AT+CWJAP\nesp32 refuse ATE0\n");
    EXPECT_EQ(scene.esp32Refused, (std::vector<std::string>{"AT+CWJAP", "ATE0"}));
    plat::PseudoTerminalC pty;
    ASSERT_EQ(pty.open(), plat::Rc::Ok);
    SimEsp32C module(pty, scene);
    // A refused name covers each form of the command: both AT+CWJAP= and AT+CWJAP? fail, while
    // AT+CWMODE still keeps the 2 it is given.
    struct
    {
        const char* command;
        const char* answer;
    } cases[] = {
        {"AT", "\r\nOK\r\n"},
        {"ATE0", "\r\nERROR\r\n"},
        {"AT+CWJAP=\"net\",\"pw\"", "\r\nERROR\r\n"},
        {"AT+CWJAP?", "\r\nERROR\r\n"},
        {"AT+CWMODE?", "+CWMODE:0\r\n\r\nOK\r\n"},
        {"AT+CWMODE=2", "\r\nOK\r\n"},
        {"AT+CWMODE?", "+CWMODE:2\r\n\r\nOK\r\n"},
        {"AT+NOSUCH", "\r\nERROR\r\n"},
        {"hello", "\r\nERROR\r\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(module.answer(c.command), c.answer) << c.command;
    // Refused and unknown lines count as received too.
    EXPECT_EQ(module.received().size(), std::size(cases)) << "every command recorded";

    SimEsp32C busy(pty, esp32Scene("esp32 busy\n"));
    EXPECT_EQ(busy.answer("AT"), "busy p...\r\n");
}

TEST(SimEsp32, HearsNothingUnpoweredEchoesUntilAte0AndASilentOneOnlyRecords)
{
    TempRootC root;
    ASSERT_TRUE(root.valid());
    // The silent module goes through the same steps, but only its record of commands is checked,
    // as it sends nothing to wait for.
    for (bool silent : {false, true})
    {
        plat::PseudoTerminalC pty;
        ASSERT_EQ(pty.open(), plat::Rc::Ok);
        SimEsp32C module(pty, silent ? esp32Scene("esp32 silent\n") : SimSceneC());
        module.start();
        ASSERT_EQ(plat::setPort(u"COM5:", pty.devicePath()), plat::Rc::Ok);
        plat::SerialDeviceC device;
        ASSERT_EQ(device.open(u"COM5:"), plat::Rc::Ok);
        plat::SerialTimeoutsT immediate;
        // With this read interval a read returns at once with whatever has arrived, which lets
        // hear() poll.
        immediate.readInterval = plat::SerialDeviceC::MAXDWORD;
        device.setTimeouts(immediate);
        auto say = [&](const std::string& text) {
            // A failed ASSERT in here leaves only the lambda, not the test.
            size_t written = 0;
            ASSERT_TRUE(device.write(text.data(), text.size(), written));
        };
        // Collected across reads, since a reply may arrive in pieces.
        std::string heard;
        auto hear = [&](const std::string& until) {
            return eventually([&] {
                char buffer[256];
                size_t got = 0;
                if (device.read(buffer, sizeof buffer, got) && got > 0)
                    heard.append(buffer, got);
                return heard.find(until) != std::string::npos;
            });
        };
        say("AT\r\n");
        // "AT\r\n" is four bytes. Power may come on only when they have been dropped, or the
        // module could take them as its first command.
        ASSERT_TRUE(eventually([&] { return module.unheardBytes() == 4; }));
        module.setPowered(true);
        say("AT\r\nATE0\r\nAT\r\n");
        ASSERT_TRUE(eventually([&] { return module.received().size() == 3; }));
        EXPECT_EQ(module.received(), (std::vector<std::string>{"AT", "ATE0", "AT"})) << "nothing while unpowered";
        if (silent)
            continue;
        ASSERT_TRUE(hear("ATE0\r\n\r\nOK\r\n\r\nOK\r\n"));
        // The greeting comes with the power. The first AT and ATE0 are echoed ahead of their OK;
        // the last AT shows only its OK.
        EXPECT_EQ(heard, "\r\nready\r\nAT\r\n\r\nOK\r\nATE0\r\n\r\nOK\r\n\r\nOK\r\n");
        module.stop();
    }
}
} // namespace
