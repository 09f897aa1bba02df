#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "devices/wireless/BTMasterMgr.h"
#include "platform/DebugOutput.h"
#include "platform/ManualClockC.h"
#include "platform/PseudoTerminalC.h"
#include "platform/RadioModuleDriverC.h"
#include "platform/Wait.h"
#include "sim/SimBtMasterC.h"
#include "support/ClockPumpC.h"

namespace
{
class BtmOpenPortC : public ComPortC
{
public:
    bool open() override { return true; }
    bool close() override { return true; }
    bool isOpen() override { return true; }
};

// The module at the other end: the simulated module's answers, heard only
// at its own speed, handed back through the channel's receive path at once.
// A test may put its own answer for a command (an empty one is silence).
class BtmScriptedChannelC : public BtMasterChannelC
{
public:
    BtmScriptedChannelC(SimBtMasterC& module, plat::ManualClockC& clock) : m_module(module), m_clock(clock) {}
    bool init() override
    {
        if (port() == nullptr)
            setPort(new BtmOpenPortC);
        msgHandler().setReplyChannels(this);
        return true;
    }
    bool start() override { return true; }
    bool stop() override { return true; }
    bool setLineSpeed(uint32_t baud, uint8_t, uint8_t) override
    {
        m_baud = baud;
        return true;
    }
    bool write(const void* buffer, unsigned long size, unsigned long& count) override
    {
        count = size;
        std::string answer;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            if (!isCommandMode())
            {
                m_toPeripheral.append(static_cast<const char*>(buffer), size);
                return true;
            }
            m_pending.append(static_cast<const char*>(buffer), size);
            const size_t end = m_pending.find("\r\n");
            if (end == std::string::npos)
                return true;
            const std::string command = m_pending.substr(0, end);
            m_pending.erase(0, end + 2);
            m_sent.push_back(command);
            if (m_baud != m_module.baud())
                return true;
            m_heard.push_back(command);
            m_heardAt.push_back(m_clock.nowMs());
            auto own = m_script.end();
            for (auto it = m_script.begin(); it != m_script.end(); ++it)
                if (command.rfind(it->first, 0) == 0)
                    own = it;
            answer = own != m_script.end() ? own->second : m_module.answer(command);
        }
        module(answer);
        return true;
    }
    // Text from the module (or the peripheral behind it).
    void module(const std::string& text)
    {
        if (!text.empty())
            takeReceived(text.data(), text.size());
    }
    void script(const std::string& command, const std::string& answer)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_script[command] = answer;
    }
    std::vector<std::string> sent()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_sent;
    }
    std::vector<std::string> heard()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_heard;
    }
    std::vector<uint64_t> heardAt()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_heardAt;
    }
    std::string toPeripheral()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_toPeripheral;
    }
    void clear()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_sent.clear();
        m_heard.clear();
        m_heardAt.clear();
    }
    uint32_t m_baud = BAUD;

private:
    SimBtMasterC& m_module;
    plat::ManualClockC& m_clock;
    std::mutex m_lock;
    std::string m_pending;
    std::vector<std::string> m_sent;
    std::vector<std::string> m_heard;
    std::vector<uint64_t> m_heardAt;
    std::map<std::string, std::string> m_script;
    std::string m_toPeripheral;
};

class BtmScriptedMgrC : public BTMasterMgr
{
public:
    explicit BtmScriptedMgrC(BtmScriptedChannelC& channel) : m_channel(channel) {}

protected:
    BtMasterChannelC& masterChannel() override { return m_channel; }

private:
    BtmScriptedChannelC& m_channel;
};

const char* const BTM_PERIPHERALS = R"(bt-peripheral 00:11:22:33:44:01 1F00 -60 GNSS-1 gnss
bt-peripheral 00:11:22:33:44:02 5A020C -71 Phone\xC3\xA9 refuses
bt-peripheral 00:11:22:33:44:03 1F00 -80 SILENT-1 gnss
)";

// The manager with a scripted module on the manual clock: the clock moves
// while both the caller and the update thread wait.
class BtMasterEngine : public ::testing::Test
{
protected:
    void SetUp() override { begin(BTM_PERIPHERALS); }
    void begin(const std::string& sceneText)
    {
        std::istringstream in(sceneText);
        std::string error;
        ASSERT_TRUE(m_scene.parse(in, error)) << error;
        m_module = std::make_unique<SimBtMasterC>(m_unopened, m_scene, nullptr);
        m_channel = std::make_unique<BtmScriptedChannelC>(*m_module, m_clock);
        m_mgr = std::make_unique<BtmScriptedMgrC>(*m_channel);
        plat::RadioModuleDriverC::instance().reset();
        plat::ClockC::install(&m_clock);
        plat::setDebugSink([this](const std::string& line) {
            std::lock_guard<std::mutex> lock(m_traceLock);
            m_traces.push_back(line);
        });
    }
    void TearDown() override
    {
        m_mgr.reset();
        plat::setDebugSink({});
        plat::ClockC::install(nullptr);
        plat::RadioModuleDriverC::instance().reset();
    }
    // Runs an operation with the clock moving; the manual milliseconds it took.
    template <typename F>
    uint64_t timed(F&& operation)
    {
        const uint64_t from = m_clock.nowMs();
        ClockPumpC pump(m_clock, 10, {}, [] { return plat::detail::timedWaitCount() >= 2; });
        operation();
        return m_clock.nowMs() - from;
    }
    bool start()
    {
        bool ok = false;
        timed([&] { ok = m_mgr->start("4862"); });
        return ok;
    }
    bool traced(const std::string& text)
    {
        std::lock_guard<std::mutex> lock(m_traceLock);
        for (const std::string& t : m_traces)
            if (t.find(text) != std::string::npos)
                return true;
        return false;
    }
    std::string allTraces()
    {
        std::lock_guard<std::mutex> lock(m_traceLock);
        std::string out;
        for (const std::string& t : m_traces)
            out += t;
        return out;
    }
    int count(const std::vector<std::string>& lines, const std::string& line)
    {
        int n = 0;
        for (const std::string& l : lines)
            n += l == line ? 1 : 0;
        return n;
    }
    int powerOns() { return plat::RadioModuleDriverC::instance().powerOnCount(plat::RadioModuleDriverC::MODULE_MASTER); }

    plat::ManualClockC m_clock;
    SimSceneC m_scene;
    plat::PseudoTerminalC m_unopened;
    std::unique_ptr<SimBtMasterC> m_module;
    std::unique_ptr<BtmScriptedChannelC> m_channel;
    std::unique_ptr<BtmScriptedMgrC> m_mgr;
    std::mutex m_traceLock;
    std::vector<std::string> m_traces;
};

TEST_F(BtMasterEngine, StartConfiguresAMasterInThePartsOrderAndKeepsThePinOutOfTheTrace)
{
    ASSERT_TRUE(start()) << allTraces();
    const std::vector<std::string> expected = {"AT+ROLE",     "AT+ROLE1", "AT+AUTOCONN0", "AT+AUTOINQ0",
                                               "AT+NAME",     "AT+PIN",   "AT+NAME_",     "AT+PIN4862"};
    EXPECT_EQ(m_channel->heard(), expected);
    // Role 0: set to master and reset (on, reset, reset again).
    EXPECT_EQ(powerOns(), 3);
    EXPECT_TRUE(traced("BT set master mode success."));
    EXPECT_TRUE(traced("BT Master Init successful: 0"));
    EXPECT_TRUE(traced("BT Master send:AT+PIN***"));
    EXPECT_TRUE(traced("BT Master rcvDate:+PIN=***"));
    EXPECT_FALSE(traced("4862")) << allTraces();
    EXPECT_TRUE(m_mgr->block().hasFlag(BtmRequestT::FLAG_CONFIGURED));
}

TEST_F(BtMasterEngine, AMasterWithTheSameNameAndPinIsLeftAsItIs)
{
    // Role 1 already; name and PIN begin with the new texts.
    m_module->answer("AT+ROLE1");
    m_module->answer("AT+NAME_extra");
    m_module->answer("AT+PIN48621");
    ASSERT_TRUE(start()) << allTraces();
    const std::vector<std::string> expected = {"AT+ROLE", "AT+AUTOCONN0", "AT+AUTOINQ0", "AT+NAME", "AT+PIN"};
    EXPECT_EQ(m_channel->heard(), expected);
    EXPECT_EQ(powerOns(), 2);
}

TEST_F(BtMasterEngine, AModuleAt9600IsSwitchedTo115200AndConfigurationGoesOnAfter3500Ms)
{
    begin(std::string("btm-baud 9600\n") + BTM_PERIPHERALS);
    ASSERT_TRUE(start()) << allTraces();
    EXPECT_EQ(count(m_channel->sent(), "AT+ROLE"), 7) << "five unheard at 115,200, one at 9,600, one after";
    const std::vector<std::string> heard = m_channel->heard();
    ASSERT_GE(heard.size(), 4u);
    EXPECT_EQ(heard[0], "AT+ROLE");
    EXPECT_EQ(heard[1], "AT+BAUD8");
    EXPECT_EQ(heard[2], "AT+ROLE");
    const std::vector<uint64_t> at = m_channel->heardAt();
    EXPECT_GE(at[2] - at[1], 3500u);
    EXPECT_LT(at[2] - at[1], 3600u);
    EXPECT_EQ(m_module->baud(), 115200u);
    EXPECT_EQ(m_channel->m_baud, 115200u);
    EXPECT_TRUE(traced("Baudrate is 9600."));
    EXPECT_TRUE(traced("Baudrate is 115200."));
}

TEST_F(BtMasterEngine, AModuleAtNeitherSpeedEndsTheStartAfterTenRoleQueries)
{
    m_module->answer("AT+BAUD6");
    bool ok = true;
    const uint64_t ms = timed([&] { ok = m_mgr->start("4862"); });
    EXPECT_FALSE(ok);
    EXPECT_EQ(count(m_channel->sent(), "AT+ROLE"), 10);
    EXPECT_TRUE(m_channel->heard().empty());
    // Two seconds of reset, then ten queries of about a second each.
    EXPECT_GE(ms, 2000u + 10 * 980u);
    EXPECT_LT(ms, 2000u + 10 * 1100u);
    EXPECT_FALSE(m_mgr->block().hasFlag(BtmRequestT::FLAG_CONFIGURED));
}

TEST_F(BtMasterEngine, SearchListsPeripheralsByNameOrAddressAndConnectReportsRefusalAndSilence)
{
    char names[7 * 40];
    unsigned char found = 0;
    EXPECT_FALSE(m_mgr->searchPeripheral(names, &found)) << "before a successful start";
    EXPECT_TRUE(m_channel->sent().empty());
    ASSERT_TRUE(start());
    m_channel->clear();
    // The third peripheral never says its name.
    m_channel->script("AT+RNAME00,11,22,33,44,03", "");
    bool ok = false;
    const uint64_t ms = timed([&] { ok = m_mgr->searchPeripheral(names, &found); });
    ASSERT_TRUE(ok) << allTraces();
    ASSERT_EQ(found, 3);
    EXPECT_STREQ(names, "GNSS-1");
    EXPECT_STREQ(names + 40, "00:11:22:33:44:02") << "a name with bytes of 128 or more";
    EXPECT_STREQ(names + 80, "00:11:22:33:44:03") << "a name that never came";
    EXPECT_TRUE(traced("-timeout")) << "the time prefix, then the trace";
    EXPECT_GE(ms, 4980u);
    const std::vector<std::string> sent = m_channel->sent();
    ASSERT_GE(sent.size(), 6u);
    EXPECT_EQ(sent[0], "AT+CLEAR");
    EXPECT_EQ(count(sent, "AT+INQM1,7,30"), 1);
    EXPECT_EQ(count(sent, "AT+INQ"), 1);
    EXPECT_EQ(count(sent, "AT+RNAME00,11,22,33,44,01"), 1);

    // A refusal after "+CONNECTING>>", then a peripheral that never connects.
    char refusing[] = "00:11:22:33:44:02";
    timed([&] { ok = m_mgr->connectPeripheral(refusing, 0); });
    EXPECT_FALSE(ok);
    EXPECT_TRUE(traced("Connected failed: 2"));
    m_channel->script("AT+CONNECT00,11,22,33,44,01", "+CONNECTING>>00:11:22:33:44:01\r\n");
    char gnss[] = "GNSS-1";
    uint64_t waited = timed([&] { ok = m_mgr->connectPeripheral(gnss, 1); });
    EXPECT_FALSE(ok);
    EXPECT_GE(waited, 5000u);
    EXPECT_TRUE(traced("Connected failed: 0"));
    char unknown[] = "NOBODY";
    EXPECT_FALSE(m_mgr->connectPeripheral(unknown, 1));
}

TEST_F(BtMasterEngine, AConnectedPeripheralsLinesReachTheDispatcherUntilItDisconnects)
{
    ASSERT_TRUE(start());
    char names[7 * 40];
    unsigned char found = 0;
    bool ok = false;
    timed([&] { ok = m_mgr->searchPeripheral(names, &found); });
    ASSERT_TRUE(ok);
    char gnss[] = "GNSS-1";
    timed([&] { ok = m_mgr->connectPeripheral(gnss, 1); });
    ASSERT_TRUE(ok) << allTraces();
    EXPECT_FALSE(m_channel->isCommandMode());
    EXPECT_FALSE(m_mgr->connectPeripheral(gnss, 1)) << "connected already";
    // A line of the peripheral goes to the dispatcher, its reply back out;
    // a part line waits for its end.
    m_channel->module("b\r\nc");
    EXPECT_EQ(m_channel->toPeripheral(), "?\r\n");
    EXPECT_TRUE(m_mgr->sendToPeripheral("$X\r\n", 4));
    EXPECT_EQ(m_channel->toPeripheral(), "?\r\n$X\r\n");
    // "+DISC:" reaches the manager: command mode again.
    m_channel->module("+DISC:SUCCESS\r\n");
    timed([&] {
        for (int i = 0; i < 100 && m_mgr->block().connection.load() != 0; ++i)
            plat::sleepMs(10);
    });
    EXPECT_EQ(m_mgr->block().connection.load(), 0u);
    EXPECT_TRUE(m_channel->isCommandMode());
    EXPECT_TRUE(m_mgr->block().hasFlag(BtmRequestT::FLAG_COMMAND_MODE));
    EXPECT_FALSE(m_mgr->sendToPeripheral("$X\r\n", 4));
}

TEST_F(BtMasterEngine, ReconnectWithoutABoundPeripheralStartsWithoutConnectingAndRestartsReuseTheThread)
{
    m_mgr->enableReconnect(true);
    ASSERT_TRUE(start());
    EXPECT_EQ(count(m_channel->heard(), "AT+BIND"), 1);
    for (const std::string& line : m_channel->sent())
        EXPECT_EQ(line.rfind("AT+CONNECT", 0), std::string::npos) << line;
    // Mended: a start after a stop polled the engine from a second thread;
    // and the stop ends the update thread before the ring it reads goes, so
    // one thread polls at a time.
    EXPECT_TRUE(m_mgr->stop());
    EXPECT_TRUE(traced("Exit BT Master success."));
    EXPECT_FALSE(m_mgr->isUpdateThreadRunning());
    ASSERT_TRUE(start());
    EXPECT_TRUE(m_mgr->isUpdateThreadRunning());
    EXPECT_EQ(m_mgr->updateThreadStarts(), 2);
    // A bound peripheral is connected by start.
    m_channel->script("AT+BIND", "+BIND=00:11:22:33:44:01\r\n");
    EXPECT_TRUE(m_mgr->stop());
    ASSERT_TRUE(start());
    EXPECT_EQ(count(m_channel->heard(), "AT+CONNECT00,11,22,33,44,01"), 1);
    EXPECT_FALSE(m_channel->isCommandMode());
}

TEST_F(BtMasterEngine, AnswerLinesAreParsedWithinTheirBuffers)
{
    BTMasterMgr& m = *m_mgr;
    BtmRequestT& r = m.block();
    // Inquiry results: a known address adds nothing, an eighth is not stored.
    for (int i = 1; i <= 8; ++i)
    {
        char line[64];
        std::snprintf(line, sizeof line, "+INQ:00:11:22:33:44:%02d,1F00,-%d\r\n", i, 50 + i);
        m.parseAnswerLine(line, std::strlen(line));
        m.parseAnswerLine(line, std::strlen(line));
    }
    for (int i = 0; i < 7; ++i)
    {
        char address[24];
        std::snprintf(address, sizeof address, "00:11:22:33:44:%02d", i + 1);
        EXPECT_STREQ(r.peers[i].address, address);
        EXPECT_STREQ(r.peers[i].second, "1F00");
        EXPECT_EQ(r.peers[i].number, -(51 + i));
    }
    // Texts longer than their fields are cut, never written past.
    const std::string longText(300, 'N');
    std::string line = "+INQ:" + longText + "," + longText + "," + longText + "\r\n";
    r.peers[6] = BtmPeerT{};
    m.parseAnswerLine(line.c_str(), line.size());
    EXPECT_EQ(std::strlen(r.peers[6].address), 39u);
    EXPECT_EQ(std::strlen(r.peers[6].second), 9u);
    // Lines of the status words.
    const struct
    {
        const char* line;
        uint32_t state;
        uint32_t connection;
    } words[] = {{"+READY\r\n", 1, 0},      {"+INQUIRING\r\n", 2, 0},          {"+PAIRABLE\r\n", 3, 0},
                 {"+CONNECTING>>x\r\n", 4, 0}, {"+CONNECTED\r\n", 5, 1},       {"+CONNECTION FAILED\r\n", 5, 2},
                 {"+DISC:SUCCESS\r\n", 5, 0}};
    for (const auto& w : words)
    {
        m.parseAnswerLine(w.line, std::strlen(w.line));
        EXPECT_EQ(r.state.load(), w.state) << w.line;
        EXPECT_EQ(r.connection.load(), w.connection) << w.line;
    }
}
} // namespace
