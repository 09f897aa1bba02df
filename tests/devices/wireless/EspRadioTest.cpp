#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "devices/SPLMgr/SPLMgrIC.h"
#include "devices/channels/ComChannelC.h"
#include "devices/wireless/BTEspMgr.h"
#include "platform/ClockC.h"
#include "platform/DebugOutput.h"
#include "platform/ManualClockC.h"
#include "platform/RadioModuleDriverC.h"
#include "platform/Wait.h"
#include "sim/InstrumentSimC.h"
#include "support/ClockPumpC.h"
#include "support/Eventually.h"
#include "support/LeapClockC.h"
#include "support/TempRootC.h"

namespace
{
// The instrument type text and serial number the BLE name is made of.
class TypeAndSerialD : public SPLMgrIC
{
public:
    short getSysValue(unsigned short id, double& display, double& system, int, VALUE_RELATION) override
    {
        display = system = id == 12 ? 1234.0 : 0.0;
        return 0;
    }
    short setSysValue(unsigned short, double, bool, int, VALUE_RELATION) override { return 0; }
    short setHzAngle(double, bool) override { return 0; }
    short getSysInfo(unsigned short, SPL_UNIT&, bool&, bool&, bool&, char&, int) override { return 0; }
    short getSysAscii(unsigned short id, char* text, int) override
    {
        std::strcpy(text, id == 13 ? "TS-02 field" : "");
        return 0;
    }
    short setSysAscii(unsigned short, const char*, int) override { return 0; }
};

std::string espRadioJoined(const std::vector<std::string>& lines, size_t from = 0)
{
    std::string out;
    for (size_t i = from; i < lines.size(); ++i)
        out += (out.empty() ? "" : "|") + lines[i];
    return out;
}

// The real manager, channel and threads on "COM5:", the simulated module
// with its phone and TCP client at the other end, real time; only the
// pauses the test's thread takes in the manager (the module's reset, the
// settling after a join) are leapt over.
class EspRadio : public ::testing::Test
{
protected:
    // Eight networks; the third has no name, the fourth a name of 25 characters.
    static constexpr const char* SCENE = "wifi site-office -48 3 s3cret\n"
                                         "wifi orla-net -52 4 pw-2\n"
                                         "wifi \"\" -60 0\n"
                                         "wifi abcdefghijklmnopqrstuvwxy -61 3 x\n"
                                         "wifi guest -70 0\n"
                                         "wifi far-1 -80 3 x\n"
                                         "wifi far-2 -82 3 x\n"
                                         "wifi far-3 -90 3 x\n"
                                         "wifi-address 10.1.2.3\n";

    void SetUp() override { start(SCENE); }
    void start(const std::string& sceneText)
    {
        plat::ClockC::install(&m_clock);
        plat::RadioModuleDriverC::instance().reset();
        SPLMgrIC::install(&m_spl);
        plat::setDebugSink([this](const std::string& line) {
            std::lock_guard<std::mutex> lock(m_traceLock);
            m_traces.push_back(line);
        });
        SimSceneC scene;
        std::istringstream in(sceneText);
        std::string error;
        ASSERT_TRUE(scene.parse(in, error)) << error;
        ASSERT_EQ(m_sim.start(scene), plat::Rc::Ok);
        m_mgr = BTEspMgr::getInstance();
        ASSERT_TRUE(m_mgr->init());
    }
    void TearDown() override
    {
        if (m_mgr != nullptr)
        {
            m_mgr->stopBle();
            m_mgr->stopWifi();
            BTEspMgr::destroyInstance();
        }
        m_sim.stop();
        plat::setDebugSink({});
        SPLMgrIC::install(nullptr);
        plat::RadioModuleDriverC::instance().reset();
        plat::ClockC::install(nullptr);
    }
    SimEsp32C& module() { return *m_sim.esp32(); }
    bool traced(const std::string& text)
    {
        std::lock_guard<std::mutex> lock(m_traceLock);
        for (const std::string& t : m_traces)
            if (t.find(text) != std::string::npos)
                return true;
        return false;
    }
    std::string traces()
    {
        std::lock_guard<std::mutex> lock(m_traceLock);
        std::string out;
        for (const std::string& t : m_traces)
            out += t;
        return out;
    }
    // BLE on and advertising.
    void bleAdvertising()
    {
        ASSERT_EQ(m_mgr->startBle(), 1);
        ASSERT_TRUE(eventually([&] { return module().isAdvertising(); }));
    }
    // What the phone got once it holds the count of line ends.
    std::string phoneLines(size_t count)
    {
        eventually([&] {
            const std::string got = module().phoneReceived();
            size_t n = 0;
            for (size_t at = got.find("\r\n"); at != std::string::npos; at = got.find("\r\n", at + 2))
                ++n;
            return n >= count;
        });
        return module().phoneReceived();
    }
    // WiFi on, joined, the TCP server running.
    void wifiServing()
    {
        ASSERT_EQ(m_mgr->startWifi(1), 1);
        char ssid[] = "site-office";
        char password[] = "s3cret";
        char address[16] = {};
        ASSERT_EQ(m_mgr->connectWifi(ssid, password, address), 1);
        ASSERT_TRUE(module().isTcpServerRunning());
    }

    LeapClockC m_clock{std::this_thread::get_id()};
    TempRootC m_root;
    TypeAndSerialD m_spl;
    InstrumentSimC m_sim;
    BTEspMgr* m_mgr = nullptr;
    std::mutex m_traceLock;
    std::vector<std::string> m_traces;
};

TEST(EspRadioNames, TheBleNameAndItsAdvertisingData)
{
    struct CaseT
    {
        const char* type;
        double serial;
        const char* name;
    };
    const CaseT cases[] = {
        {"TS-02 field", 1234.0, "ORLA_0001234"},         // no default model name: replaced
        {"ORLA TS02", 1234.4, "ORLA TS02_0001234"},      // kept, serial rounded
        {"ORLA TS02 LITE", 7.5, "ORLA_0000008"},         // the edition word: replaced
        {"ORLA-abcdefghijklmnopqrst", 1.0, "ORLA-abcdefghijklmn_0000001"}, // 19 characters kept
        {"", 0.0, "ORLA_0000000"},
    };
    for (const CaseT& c : cases)
    {
        char name[BTEspMgr::BLE_NAME_BYTES] = {};
        BTEspMgr::buildBleName(c.type, c.serial, name, sizeof name);
        EXPECT_STREQ(name, c.name) << c.type;
    }
    char hex[128];
    BTEspMgr::buildAdvertising("ORLA_0001234", false, hex, sizeof hex);
    EXPECT_STREQ(hex, "0201060D094F524C415F30303031323334030302A003174103");
    BTEspMgr::buildAdvertising("ORLA_0001234", true, hex, sizeof hex);
    EXPECT_STREQ(hex, "0201060D094F524C415F3030303132333406FFE502434847");
}

TEST(EspRadioNames, TheWaitForSendOkGrowsWithTheLength)
{
    const std::pair<uint32_t, uint32_t> cases[] = {{1, 3000},   {149, 3000}, {150, 5000}, {249, 5000},
                                                   {250, 7000}, {349, 7000}, {350, 9000}, {511, 9000},
                                                   {512, 3000}};
    for (const auto& c : cases)
        EXPECT_EQ(BTEspMgr::sendCompleteWait(c.first), c.second) << c.first;
}

TEST_F(EspRadio, BleStartConfiguresTheServiceThenAdvertisesAndASecondStartSendsNothing)
{
    ASSERT_NO_FATAL_FAILURE(bleAdvertising());
    EXPECT_GE(m_clock.leapt(), BTEspMgr::RESET_OFF_MS + BTEspMgr::RESET_ON_MS) << "the reset's pauses, on the clock";
    const std::vector<std::string> got = module().received();
    const std::string configuration =
        "AT|ATE0|AT+SYSLOG=1|AT+CWMODE=0|AT+BLEINIT=2|AT+BLENAME=\"ORLA_0001234\"|"
        "AT+BLEADVDATA=\"0201060D094F524C415F30303031323334030302A003174103\"|"
        "AT+BLESCANRSPDATA=\"0201060D094F524C415F3030303132333406FFE502434847\"|AT+BLEGATTSSRVCRE|"
        "AT+BLESPPCFG=1,1,7,1,5|AT+BLEGATTSSRVSTART|AT+BLEADVSTART";
    EXPECT_EQ(espRadioJoined(got), configuration);
    EXPECT_TRUE(m_mgr->isBleStarted());
    EXPECT_EQ(m_mgr->getRadioMode(), BtmChannelC::RADIO_BLE);
    EXPECT_FALSE(m_mgr->isBtConnected());

    module().clearReceived();
    EXPECT_EQ(m_mgr->startBle(), 1);
    EXPECT_TRUE(module().received().empty());
}

TEST_F(EspRadio, PhoneRequestsAreAnsweredByIndicationsOfMtuLessThreeBytes)
{
    ASSERT_NO_FATAL_FAILURE(bleAdvertising());
    module().phoneSends("%R1Q,5002:\r\n");
    EXPECT_EQ(phoneLines(1), "%R1P,0,0:0\r\n");
    EXPECT_TRUE(m_mgr->isBtConnected());
    EXPECT_EQ(m_mgr->getMtu(), 23);
    // The connect thread asks the MTU once the phone is there.
    ASSERT_TRUE(eventually([&] { return espRadioJoined(module().received()).find("AT+BLECFGMTU?") != std::string::npos; }));

    // Two lines at once: both dispatched, both answered.
    module().clearPeerRecords();
    module().phoneSends("%R1Q,5002,1:\r\n%R1Q,5002,2:\r\n");
    EXPECT_EQ(phoneLines(2), "%R1P,0,1:0\r\n%R1P,0,2:0\r\n");

    // A destructive request from the phone is not served.
    module().clearPeerRecords();
    module().phoneSends("%F1Q,30006:\r\n");
    EXPECT_EQ(phoneLines(1), "%F1P,0,0:1001\r\n");

    // 50 bytes with MTU 23: 20, 20 and 10, each after its own prompt.
    module().clearPeerRecords();
    module().clearReceived();
    const std::string reply(50, 'r');
    unsigned long written = 0;
    ASSERT_TRUE(m_mgr->write(reply.data(), 50, written));
    EXPECT_EQ(written, 50u);
    EXPECT_TRUE(eventually([&] { return module().indicationLengths().size() >= 3; }));
    EXPECT_EQ(module().indicationLengths(), (std::vector<size_t>{20, 20, 10}));
    EXPECT_EQ(espRadioJoined(module().received()), "AT+BLEGATTSIND=0,1,7,20|AT+BLEGATTSIND=0,1,7,20|AT+BLEGATTSIND=0,1,7,10");
    EXPECT_EQ(module().phoneReceived(), reply);
    // Payloads never reach the debug output.
    EXPECT_FALSE(traced("5002")) << traces();
}

TEST_F(EspRadio, AfterThePhoneLeavesTheServiceAdvertisesAgainAndTheMtuIsAskedAnew)
{
    ASSERT_NO_FATAL_FAILURE(bleAdvertising());
    module().phoneSends("%R1Q,5002:\r\n");
    ASSERT_EQ(phoneLines(1), "%R1P,0,0:0\r\n");
    ASSERT_TRUE(eventually([&] { return espRadioJoined(module().received()).find("AT+BLECFGMTU?") != std::string::npos; }));
    module().clearReceived();
    module().phoneDisconnects();
    ASSERT_TRUE(eventually([&] { return module().isAdvertising(); }));
    EXPECT_EQ(espRadioJoined(module().received()), "AT+BLEGATTSSRVSTART|AT+BLEADVSTART");
    EXPECT_FALSE(m_mgr->isBtConnected());
    module().phoneSends("%R1Q,5002,3:\r\n");
    EXPECT_EQ(phoneLines(2), "%R1P,0,0:0\r\n%R1P,0,3:0\r\n");
    EXPECT_TRUE(eventually([&] { return espRadioJoined(module().received()).find("AT+BLECFGMTU?") != std::string::npos; }));
}

TEST_F(EspRadio, WifiWhileBleRunsSwitchesBleOffButKeepsItsFlagUntilStopBle)
{
    ASSERT_NO_FATAL_FAILURE(bleAdvertising());
    module().phoneSends("%R1Q,5002:\r\n");
    ASSERT_EQ(phoneLines(1), "%R1P,0,0:0\r\n");
    ASSERT_TRUE(m_mgr->isBtConnected());
    // The connect thread's MTU query has ended (a request of another thread
    // meanwhile would be refused as busy).
    ASSERT_TRUE(eventually([&] {
        return espRadioJoined(module().received()).find("AT+BLECFGMTU?") != std::string::npos &&
               m_mgr->isRequestPending() == 0;
    }));
    module().clearReceived();
    ASSERT_EQ(m_mgr->startWifi(1), 1);
    // The connect thread goes on trying the services while the BLE flag stays.
    std::vector<std::string> wifi;
    for (const std::string& l : module().received())
        if (l != "AT+BLEGATTSSRVSTART" && l != "AT+BLEADVSTART")
            wifi.push_back(l);
    EXPECT_EQ(espRadioJoined(wifi), "AT+BLEINIT=0|AT+CWMODE=1|AT+CIPMUX=1|AT+CIPDINFO=1");
    EXPECT_TRUE(m_mgr->isBleStarted());
    EXPECT_TRUE(m_mgr->isStationStarted());
    EXPECT_EQ(m_mgr->getRadioMode(), BtmChannelC::RADIO_WIFI);
    // The phone was dropped: the BLE state is what the manager reports.
    EXPECT_TRUE(eventually([&] { return !m_mgr->isBtConnected(); }));
    EXPECT_EQ(m_mgr->stopBle(), 1);
    EXPECT_FALSE(m_mgr->isBleStarted());
    EXPECT_TRUE(m_mgr->isModuleStarted()) << "WiFi still runs";
}

TEST_F(EspRadio, SearchListsNamedNetworksOfTheFirstRecordsCutToTwentyCharacters)
{
    ASSERT_EQ(m_mgr->startWifi(1), 1);
    char names[5][BTEspMgr::NAME_ENTRY_BYTES];
    std::memset(names, 'x', sizeof names);
    module().clearReceived();
    EXPECT_EQ(m_mgr->searchWifi(&names[0][0], 5), 4);
    EXPECT_EQ(espRadioJoined(module().received()), "AT+CWLAPOPT=1,7|AT+CWLAP");
    EXPECT_STREQ(names[0], "site-office");
    EXPECT_STREQ(names[1], "orla-net");
    EXPECT_STREQ(names[2], "abcdefghijklmnopqrst");
    EXPECT_STREQ(names[3], "guest");
    EXPECT_EQ(names[4][0], 'x') << "nothing written past the count";
}

TEST_F(EspRadio, AJoinWithTheRightPasswordStartsTheServerAndAWrongOneFails)
{
    ASSERT_EQ(m_mgr->startWifi(1), 1);
    char ssid[] = "site-office";
    char wrong[] = "guess";
    char right[] = "s3cret";
    char address[16] = "unchanged";
    module().clearReceived();
    EXPECT_EQ(m_mgr->connectWifi(ssid, wrong, address), 0);
    EXPECT_TRUE(traced("Trying to connect to AP(site-office) failed."));
    EXPECT_STREQ(address, "unchanged");
    EXPECT_FALSE(traced("guess")) << "passwords never reach the debug output";
    module().clearReceived();
    EXPECT_EQ(m_mgr->connectWifi(ssid, right, address), 1);
    EXPECT_STREQ(address, "10.1.2.3");
    EXPECT_EQ(espRadioJoined(module().received()),
              "AT+CWJAP=\"site-office\",\"s3cret\"|AT+CIPSTA?|AT+CIPSERVER=1,8080|AT+CIPSTO=3600");
    EXPECT_FALSE(traced("s3cret"));

    int32_t rssi = 0;
    EXPECT_EQ(m_mgr->joinAndGetRssi("orla-net", "pw-2", rssi), 1);
    EXPECT_EQ(rssi, -52);
    EXPECT_EQ(m_mgr->joinAndGetRssi("orla-net", "pw-3", rssi), 0);
}

TEST_F(EspRadio, TcpDataOnLinkTwoIsAnsweredOnLinkTwo)
{
    ASSERT_NO_FATAL_FAILURE(wifiServing());
    module().clearReceived();
    module().tcpSends(2, "%R1Q,5002:\r\n");
    ASSERT_TRUE(eventually([&] { return module().tcpReceived(2) == "%R1P,0,0:0\r\n"; })) << module().tcpReceived(2);
    EXPECT_EQ(espRadioJoined(module().received()), "AT+CIPSEND=2,12");
    // The module reports the reply sent (left waiting, the stop at the end
    // would sit out the reply's time-out).
    EXPECT_TRUE(eventually([&] { return traced("SEND OK"); })) << traces();
    EXPECT_EQ(m_mgr->replyLink(), 2);
    EXPECT_TRUE(m_mgr->isBtConnected());
}

TEST_F(EspRadio, ATcpReplyThatTheModuleFailsToSendFailsAtOnce)
{
    ASSERT_NO_FATAL_FAILURE(wifiServing());
    module().tcpSends(0, "%R1Q,5002:\r\n");
    ASSERT_TRUE(eventually([&] { return module().tcpReceived(0) == "%R1P,0,0:0\r\n"; }));
    const std::string reply(200, 'w');
    unsigned long written = 0;
    ASSERT_TRUE(m_mgr->write(reply.data(), 200, written));
    EXPECT_EQ(module().tcpReceived(0).size(), 12u + 200u);

    module().failNextSend();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(m_mgr->write(reply.data(), 200, written));
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(ms, 1000) << "not the 5,000 ms wait";
    EXPECT_TRUE(traced("ESP-Esp get event-sendComplete error."));
}

TEST_F(EspRadio, TheDataQueueHoldsEightLinesAndDropsTheNewest)
{
    // The module is not started: nothing takes the lines away.
    const uint8_t line[] = "%R1Q,5002:\r\n";
    for (int i = 0; i < BTEspMgr::DISPATCH_QUEUE; ++i)
        EXPECT_TRUE(m_mgr->queueModuleLine(line, sizeof line - 1)) << i;
    EXPECT_FALSE(m_mgr->queueModuleLine(line, sizeof line - 1));
    EXPECT_EQ(m_mgr->droppedLines(), 1u);
    EXPECT_TRUE(traced("data queue full: 12 bytes dropped"));
}

// A reply the module is slow to take holds the data thread; what the TCP
// client sends meanwhile waits in the data queue, and what does not fit is
// dropped. A line cut so is answered as a line too long, whichever part of
// it was lost, and the link goes on: the line end lost, the next request is
// not taken for its rest; the head lost, its tail is no line of its own.
TEST_F(EspRadio, ALineCutByAFullDataQueueIsAnsweredAsTooLongAndTheLinkGoesOn)
{
    ASSERT_NO_FATAL_FAILURE(wifiServing());
    const std::string request = "%R1Q,5002:\r\n";
    const std::string reply = "%R1P,0,0:0\r\n";
    const std::string tooLong = "@E174\r\n";
    const std::string head = "%R1Q,5002:" + std::string(20000, '7');
    // The data thread inside the reply to a first request, the module
    // keeping its prompt back; the drops counted once the module's records
    // are all taken.
    auto holdDataThread = [&] {
        module().holdSends(true);
        module().clearReceived();
        module().tcpSends(0, request);
        ASSERT_TRUE(eventually([&] { return espRadioJoined(module().received()) == "AT+CIPSEND=0,12"; }))
            << espRadioJoined(module().received());
    };
    auto tcpGot = [&](const std::string& wanted) {
        EXPECT_TRUE(eventually([&] { return module().tcpReceived(0) == wanted; })) << module().tcpReceived(0);
    };

    // The line end lost: 14 payloads of 1,459 bytes, 8 queued.
    ASSERT_NO_FATAL_FAILURE(holdDataThread());
    uint32_t dropped = m_mgr->droppedLines();
    module().tcpSends(0, head + "\r\n");
    ASSERT_TRUE(eventually([&] { return m_mgr->droppedLines() == dropped + 6; })) << m_mgr->droppedLines();
    module().holdSends(false);
    tcpGot(reply + tooLong);
    module().tcpSends(0, request);
    tcpGot(reply + tooLong + reply);

    // The head lost: eight requests fill the queue, the line's first 14
    // payloads are dropped; its tail comes once the queue has room.
    module().clearPeerRecords();
    ASSERT_NO_FATAL_FAILURE(holdDataThread());
    dropped = m_mgr->droppedLines();
    for (int i = 0; i < BTEspMgr::DISPATCH_QUEUE; ++i)
        module().tcpSends(0, request);
    module().tcpSends(0, head);
    ASSERT_TRUE(eventually([&] { return m_mgr->droppedLines() == dropped + 14; })) << m_mgr->droppedLines();
    module().holdSends(false);
    std::string replies;
    for (int i = 0; i <= BTEspMgr::DISPATCH_QUEUE; ++i)
        replies += reply;
    tcpGot(replies);
    module().tcpSends(0, "777\r\n");
    tcpGot(replies + tooLong);
    module().tcpSends(0, request);
    tcpGot(replies + tooLong + reply);
    EXPECT_TRUE(traced("data queue full: 1459 bytes dropped"));
}

// Ten thousand requests written at once overflow the data queue: the loss
// is answered once, and a request sent after the client saw that answer is
// answered after the replies to what was queued, not after one answer per
// lost line.
TEST_F(EspRadio, AFloodOnTheTcpLinkIsAnsweredOnceAndTheNextRequestAtOnce)
{
    ASSERT_NO_FATAL_FAILURE(wifiServing());
    module().clearPeerRecords();
    const std::string request = "%R1Q,5002:\r\n";
    const std::string tooLong = "@E174\r\n";
    std::string flood;
    for (int i = 0; i < 10000; ++i)
        flood += request;
    const uint32_t dropped = m_mgr->droppedLines();
    module().tcpSends(0, flood);
    ASSERT_TRUE(eventually([&] { return module().tcpReceived(0).find(tooLong) != std::string::npos; },
                           std::chrono::seconds(60)))
        << module().tcpReceived(0).size() << " bytes";
    EXPECT_GT(m_mgr->droppedLines(), dropped);

    module().tcpSends(0, "%R1Q,5002,77:\r\n");
    const std::string last = "%R1P,0,77:0\r\n";
    ASSERT_TRUE(eventually([&] { return module().tcpReceived(0).find(last) != std::string::npos; }))
        << module().tcpReceived(0).size() << " bytes";
    // Every line before the last reply: a reply to a queued request or the
    // overflow's answer.
    const std::string got = module().tcpReceived(0);
    int replies = 0;
    int answers = 0;
    size_t at = 0;
    for (size_t end = got.find("\r\n"); end != std::string::npos; at = end + 2, end = got.find("\r\n", at))
    {
        const std::string line = got.substr(at, end + 2 - at);
        if (line == last)
            break;
        ASSERT_TRUE(line == "%R1P,0,0:0\r\n" || line == tooLong) << line;
        (line == tooLong ? answers : replies) += 1;
    }
    EXPECT_EQ(got.substr(at), last) << "nothing after the last reply";
    // A loss while the data thread is inside its first reply, another once
    // it took the next line (the flood goes on): each answered once, where
    // one answer per lost line made them thousands.
    EXPECT_GE(replies, 1);
    EXPECT_GE(answers, 1);
    EXPECT_LE(answers, 3) << replies << " replies";
}

// A phone's request line however long: the reply (the transaction comes back
// whole) or the cable's answer to a line too long, never silence. The
// module's record of a line of 240 bytes or more is longer than a module
// line may be; its value is read by the length the record gives.
TEST_F(EspRadio, LongPhoneLinesAreAnsweredWhole)
{
    ASSERT_NO_FATAL_FAILURE(bleAdvertising());
    const size_t frame = std::strlen("%R1Q,5002,:\r\n");
    for (const size_t length : {size_t(230), size_t(240), size_t(1000), size_t(3073), size_t(3074)})
    {
        SCOPED_TRACE(length);
        std::string transaction;
        for (size_t i = 0; i + frame < length; ++i)
            transaction += char('a' + i % 26);
        const std::string line = "%R1Q,5002," + transaction + ":\r\n";
        ASSERT_EQ(line.size(), length);
        // Lines up to the cable's buffer (3,073 bytes) are answered.
        const std::string wanted =
            length <= ComChannelC::RECEIVE_CAPACITY ? "%R1P,0," + transaction + ":0\r\n" : "@E174\r\n";
        module().clearPeerRecords();
        module().phoneSends(line);
        EXPECT_EQ(phoneLines(1), wanted);
        // The link goes on.
        module().clearPeerRecords();
        module().phoneSends("%R1Q,5002,9:\r\n");
        EXPECT_EQ(phoneLines(1), "%R1P,0,9:0\r\n");
    }
    EXPECT_FALSE(traced("line over 255 characters dropped"));
}

class EspRadioRefused : public EspRadio
{
protected:
    void SetUp() override { start(std::string(SCENE) + "esp32 refuse AT+CIPSERVER\n"); }
};

TEST_F(EspRadioRefused, AServerTheModuleRefusesIsTriedThreeTimes)
{
    ASSERT_EQ(m_mgr->startWifi(1), 1);
    char ssid[] = "site-office";
    char password[] = "s3cret";
    char address[16] = {};
    module().clearReceived();
    EXPECT_EQ(m_mgr->connectWifi(ssid, password, address), 0);
    EXPECT_EQ(espRadioJoined(module().received(), 2), "AT+CIPSERVER=1,8080|AT+CIPSERVER=1,8080|AT+CIPSERVER=1,8080");
    EXPECT_TRUE(traced("Enable tcp server failed. res: 1, port:8080, retry:3."));
}

class EspRadioSilent : public EspRadio
{
protected:
    void SetUp() override { start("esp32 silent\n"); }
};

TEST_F(EspRadioSilent, ASilentModuleFailsTheBleStartAfterFiveTriesOnTheClock)
{
    plat::ManualClockC clock;
    plat::ClockC::install(&clock);
    int started = -1;
    uint64_t moved = 0;
    {
        // The clock moves only while the caller and the update thread both
        // wait on it, so the update thread never misses a tick.
        ClockPumpC pump(clock, 10, {}, [] { return plat::detail::timedWaitCount() >= 2; });
        started = m_mgr->startBle();
        moved = pump.advanced();
    }
    plat::ClockC::install(nullptr);
    EXPECT_EQ(started, 0);
    EXPECT_GE(moved, 1000u + 5 * 2000u) << "the reset, then five tries of 2,000 ms";
    EXPECT_TRUE(eventually([&] { return espRadioJoined(module().received()) == "AT|AT|AT|AT|AT"; }))
        << espRadioJoined(module().received());
    EXPECT_TRUE(traced("ESP Init 115200 fail status: 8")) << traces();
    EXPECT_TRUE(traced("ESP start failed."));
    EXPECT_FALSE(m_mgr->isBleStarted());
    EXPECT_FALSE(m_mgr->isModuleStarted());
}
} // namespace
