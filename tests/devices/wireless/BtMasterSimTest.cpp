// The Bluetooth master module and the GNSS link on the real device services,
// through the exported interface, with the in-process simulator's module on
// "COM8:" and its peripherals; real time, but for the pauses the test's
// thread takes in the manager (the module's power cycle, the baud change),
// which are leapt over.
#include "support/SimInstrumentFixture.h"

#include <cstdio>
#include <cstring>

#include "devices/wireless/BTMasterMgr.h"
#include "platform/ClockC.h"
#include "platform/RadioModuleDriverC.h"
#include "support/LeapClockC.h"

namespace
{
const std::string BT_SCENE = std::string(SIM_BACKSIGHT_SCENE) +
                             "bt-peripheral 00:11:22:33:44:01 1F00 -60 GNSS-1 gnss\n"
                             "bt-peripheral 00:11:22:33:44:02 1F00 -66 LINK-1 link\n"
                             "bt-peripheral 00:11:22:33:44:03 5A020C -71 Phone\\xC3\\xA9 refuses\n";

class BtMasterSim : public SimInstrumentFixture
{
protected:
    void SetUp() override
    {
        plat::RadioModuleDriverC::instance().reset();
        startInstrument(BT_SCENE);
        plat::ClockC::install(&m_clock);
    }
    void TearDown() override
    {
        plat::ClockC::install(nullptr);
        // The manager outlives the case (one per process); its update thread
        // would go on polling on the clocks of the cases after it, and a
        // clock pump that moves while "two threads wait" would count it.
        BTMasterMgr::getInstance()->stopUpdateThread();
        stopInstrument();
        plat::RadioModuleDriverC::instance().reset();
    }

    LeapClockC m_clock{std::this_thread::get_id()};
};

TEST_F(BtMasterSim, StartSearchConnectAndTheGnssAndCommandLinksThroughThePeripheral)
{
    SimBtMasterC* module = m_sim.btMaster();
    ASSERT_NE(module, nullptr);
    ASSERT_TRUE(m_dunv->BTMasterStartInf());
    EXPECT_GE(m_clock.leapt(), 2 * BTMasterMgr::POWER_PAUSE_MS) << "the power cycle's pauses, on the clock";
    // From here on real time: this thread's own polls (the command link's
    // wait for its answer) would be leapt as well, and a slow answer under
    // load would miss a time-out the clock jumped through.
    plat::ClockC::install(nullptr);
    std::vector<std::string> heard = module->received();
    ASSERT_EQ(heard.size(), 8u);
    const std::vector<std::string> first = {"AT+ROLE", "AT+ROLE1", "AT+AUTOCONN0", "AT+AUTOINQ0", "AT+NAME", "AT+PIN"};
    EXPECT_EQ(std::vector<std::string>(heard.begin(), heard.begin() + 6), first);
    EXPECT_EQ(heard[6].rfind("AT+NAME", 0), 0u);
    EXPECT_NE(heard[6].find('_'), std::string::npos) << "type and second text of the instrument";
    EXPECT_EQ(heard[7], "AT+PIN4862") << "the stored default PIN";

    char names[7 * 40];
    std::memset(names, '#', sizeof names);
    unsigned char count = 0;
    ASSERT_TRUE(m_dunv->BTMasterSearchPeripheral(names, &count));
    ASSERT_EQ(count, 3);
    EXPECT_STREQ(names, "GNSS-1");
    EXPECT_STREQ(names + 40, "LINK-1");
    EXPECT_STREQ(names + 80, "00:11:22:33:44:03");
    EXPECT_EQ(names[120], '#');

    // The GNSS receiver: a query through the module, its answer on the
    // master channel ends the wait.
    char gnss[] = "GNSS-1";
    ASSERT_TRUE(m_dunv->BTMasterConnectPeripheral(gnss));
    EXPECT_EQ(module->connectedName(), "GNSS-1");
    EXPECT_EQ(m_dunv->SendKXRCommand("INF", 2, 1), 1);
    EXPECT_TRUE(m_dunv->WaitKXRCommand(2000));
    EXPECT_EQ(m_dunv->SendKXRCommand("BESTPOS", 2, 1), 0);

    // The peripheral goes: command mode again, and a refusing one stays off.
    module->disconnect();
    BTMasterMgr* mgr = BTMasterMgr::getInstance();
    ASSERT_TRUE(eventually([&] { return mgr->block().hasFlag(BtmRequestT::FLAG_COMMAND_MODE); }));
    char phone[] = "00:11:22:33:44:03";
    EXPECT_FALSE(m_dunv->BTMasterConnectPeripheral(phone));

    // An outside program as the peripheral gets the replies a cable client gets.
    char link[] = "LINK-1";
    ASSERT_TRUE(m_dunv->BTMasterConnectPeripheral(link));
    const std::string command = "/usr/bin/python3 -B " ORLA_SOURCE_DIR
                                "/tests/integration/python/peripheral_client.py '" +
                                m_root.root() + "' GET/PPM GET/EDM_MODE quiet:%R1Q,5004: %F1Q,5004: 2>&1";
    FILE* client = ::popen(command.c_str(), "r");
    ASSERT_NE(client, nullptr);
    std::string report;
    char buf[512];
    while (std::fgets(buf, sizeof buf, client) != nullptr)
        report += buf;
    EXPECT_EQ(::pclose(client), 0) << report;
    EXPECT_TRUE(m_dunv->BTMasterStopInf());
    EXPECT_FALSE(module->isPowered());
}
} // namespace
