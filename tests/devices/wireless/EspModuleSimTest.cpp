/*
 * Drives the wireless manager through one long session with a simulated module and compares both
 * ends: the command text the simulator received, and the values the manager parsed from its
 * answers. The module is opened once for the whole suite, and the tests share that manager,
 * simulator and session through static members. Each test therefore starts by checking that the
 * opening returned 0. Order matters as well: the first test reads what the opening itself sent,
 * and the later ones clear that record before issuing their own requests.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "devices/wireless/BTEspMgr.h"
#include "platform/RadioModuleDriverC.h"
#include "sim/InstrumentSimC.h"
#include "support/Eventually.h"
#include "support/TempRootC.h"

namespace
{
// The real manager and module channel on "COM5:", the simulated module at
// the other end of its pseudo-terminal, real time.
class EspModuleSim : public ::testing::Test
{
protected:
    // Builds the shared session in dependency order: the simulator must be running before the
    // manager opens the module, since the opening already exchanges commands with it. A failed
    // ASSERT returns from this function at once, which leaves s_opened at -1, so a test that still
    // runs stops at its own first check.
    static void SetUpTestSuite()
    {
        s_root = new TempRootC;
        // The driver is a process-wide singleton whose power state and power-on count are read by
        // the first test, so it is reset before the session and again after it.
        plat::RadioModuleDriverC::instance().reset();
        s_sim = new InstrumentSimC;
        ASSERT_EQ(s_sim->start(), plat::Rc::Ok);
        s_mgr = BTEspMgr::getInstance();
        ASSERT_TRUE(s_mgr->startUpdateThread());
        // The steady clock never jumps with wall-clock changes, so the measured duration can be
        // compared with a fixed minimum.
        const auto start = std::chrono::steady_clock::now();
        // The result is kept rather than asserted here, so that every test can check it for
        // itself.
        s_opened = s_mgr->openModule(s_mgr->ownRequest(), 115200, nullptr);
        s_openMs = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
                       .count();
    }
    // Tears down in reverse: the manager closes the module and is destroyed while the simulator
    // still exists at the other end. The manager pointer is still null if the simulator failed to
    // start, hence the check; deleting a null pointer needs none.
    static void TearDownTestSuite()
    {
        if (s_mgr != nullptr)
        {
            s_mgr->closeModule();
            BTEspMgr::destroyInstance();
        }
        delete s_sim;
        plat::RadioModuleDriverC::instance().reset();
        delete s_root;
    }
    // The manager's own request record. Query answers land in its fields, which is where the table
    // below reads values such as r->mtu or r->bleName after a call.
    EspRequestT* request() { return s_mgr->ownRequest(); }

    // Static because GoogleTest constructs a new fixture object for each test, while the session
    // has to outlive them all.
    static TempRootC* s_root;
    static InstrumentSimC* s_sim;
    static BTEspMgr* s_mgr;
    static int s_opened;
    static long s_openMs;
};
TempRootC* EspModuleSim::s_root = nullptr;
InstrumentSimC* EspModuleSim::s_sim = nullptr;
BTEspMgr* EspModuleSim::s_mgr = nullptr;
// Starts at -1 so that an opening that never ran cannot pass for the success value 0.
int EspModuleSim::s_opened = -1;
long EspModuleSim::s_openMs = 0;

// Has to run before the other tests, because they clear the simulator's received list, and this
// one expects exactly the commands sent by the opening. GoogleTest keeps definition order unless
// shuffling is requested.
TEST_F(EspModuleSim, OpeningPowersResetsAndSendsAtAndAte0)
{
    ASSERT_EQ(s_opened, 0);
    plat::RadioModuleDriverC& radio = plat::RadioModuleDriverC::instance();
    EXPECT_TRUE(radio.isPowered(plat::RadioModuleDriverC::MODULE_ESP32));
    EXPECT_EQ(radio.powerOnCount(plat::RadioModuleDriverC::MODULE_ESP32), 2);
    // Only a lower bound is checked: the two waits add up to 1,500 ms, and scheduling can only
    // lengthen them.
    EXPECT_GE(s_openMs, 1500) << "off 1,000 ms, on 500 ms";
    EXPECT_TRUE(s_sim->esp32()->isPowered());
    const std::vector<std::string> opening = {"AT", "ATE0"};
    EXPECT_EQ(s_sim->esp32()->received(), opening);
}

// Folds the received commands into one string so that a surplus command shows up in the
// comparison: "AT" and "ATE0" become "AT|ATE0", a single command stays as it is, and an empty list
// gives "".
std::string joined(const std::vector<std::string>& lines)
{
    std::string out;
    for (const std::string& l : lines)
        out += (out.empty() ? "" : "|") + l;
    return out;
}

TEST_F(EspModuleSim, EveryRequestSendsItsCommandAndStoresWhatTheModuleAnswered)
{
    ASSERT_EQ(s_opened, 0);
    BTEspMgr& m = *s_mgr;
    EspRequestT* r = request();
    // Holds 255 characters and the terminator, fewer than the simulated version text has, so the
    // answer must be cut.
    char version[256];
    const EspUartT uart{115200, {8, 1, 0, 3}};
    const int32_t powers[4] = {78, 78, 78, 78};
    const int32_t scanParam[5] = {0, 0, 0, 100, 50};
    EspScanResultT scan{};
    const EspAdvParamT adv{{32, 64, 0, 0, 7, 0, 0}, "00:00:00:00:00:00"};
    const EspBleConnT conn{0, "e4:5f:01:2a:33:10", 0};
    EspServiceT services[2] = {};
    EspCharacteristicT characteristics[20] = {};
    const uint8_t bytes[] = {'d', 'a', 't', 'a'};
    // The first four numbers appear in the command as 0,1,6,4; the last of them is the byte count
    // of the data, which has no terminator of its own.
    const EspValueT value{0, 1, 6, 4, bytes};
    const uint16_t spp[4] = {1, 7, 1, 5};
    WifiConnectionT connection{};
    EspApEntryT aps[2] = {};
    uint8_t apCount = 0;
    EspApEntryT found[1] = {};
    uint8_t foundCount = 0;
    const EspSoftApT softAp{"orla-ap", "apsecret", 1, 3, 4, 0};
    char station[2][32] = {};
    EspStationAddressT address{};
    // Exactly fits the longest dotted IPv4 address: 15 characters and the terminator.
    char addressText[16];
    const EspServerT server{1, 8080};
    auto num = [](long v) { return std::to_string(v); };

    struct CaseT
    {
        // Labels failure messages and singles out 513, whose expected text is computed at run
        // time; it is not passed to the call.
        uint16_t code;
        std::function<int()> run;
        const char* command;
        // Called after run, so it sees the values just parsed. A nullptr entry makes an empty
        // function, and the loop then skips the comparison.
        std::function<std::string()> stored; // what the answer parser kept ("" none)
        std::string expected;
    };
    // Rows run from top to bottom against one module and depend on earlier ones. The name query
    // yields "ESP32" before the name is set and "Orla-1234" after it; the join precedes the query
    // that reports "net", and the station address is set before it is read back. The join row also
    // covers escaping: quote, comma and backslash in the password go out with a backslash in
    // front, and the simulator must end up with the plain password again.
    const CaseT cases[] = {
        {513, [&] { return m.atVersion(r, version, sizeof version, 1); }, "AT+GMR", [&] { return std::string(version); },
         ""},
        {514, [&] { return m.uartQuery(r, 1); }, "AT+UART_DEF?",
         [&] { return num(r->uart.baud) + "," + num(r->uart.settings[0]) + "," + num(r->uart.settings[3]); },
         "115200,8,3"},
        {516, [&] { return m.uartSet(r, &uart, 1); }, "AT+UART_DEF=115200,8,1,0,3", nullptr, ""},
        {517, [&] { return m.sleepSet(r, 0, 1); }, "AT+SLEEP=0", nullptr, ""},
        {518, [&] { return m.rfPowerSet(r, powers, 1); }, "AT+RFPOWER=78,78,78,78", nullptr, ""},
        {519, [&] { return m.sysLogSet(r, 1, 1); }, "AT+SYSLOG=1", nullptr, ""},
        {1031, [&] { return m.bleInitQuery(r, 1); }, "AT+BLEINIT?", [&] { return num(r->bleRole); }, "0"},
        {1032, [&] { return m.bleInitSet(r, 2, 1); }, "AT+BLEINIT=2", nullptr, ""},
        {1033, [&] { return m.bleAddrQuery(r, 1); }, "AT+BLEADDR?", [&] { return std::string(r->bleAddress); },
         "24:0a:c4:09:3e:01"},
        {1034, [&] { return m.bleAddrSet(r, "24:0a:c4:09:3e:02", 1); }, "AT+BLEADDR=1,\"24:0a:c4:09:3e:02\"",
         nullptr, ""},
        {1035, [&] { return m.bleNameQuery(r, 1); }, "AT+BLENAME?", [&] { return std::string(r->bleName); }, "ESP32"},
        {1036, [&] { return m.bleNameSet(r, "Orla-1234", 1); }, "AT+BLENAME=\"Orla-1234\"", nullptr, ""},
        {1035, [&] { return m.bleNameQuery(r, 1); }, "AT+BLENAME?", [&] { return std::string(r->bleName); },
         "Orla-1234"},
        {1037, [&] { return m.bleScanParamQuery(r, 1); }, "AT+BLESCANPARAM?",
         [&] { return num(r->scanParam[3]) + "," + num(r->scanParam[4]); }, "100,50"},
        {1038, [&] { return m.bleScanParamSet(r, scanParam, 1); }, "AT+BLESCANPARAM=0,0,0,100,50", nullptr, ""},
        {1039, [&] { return m.bleScan(r, 1, &scan, 1); }, "AT+BLESCAN=1",
         [&] { return std::string(scan.address) + "," + num(scan.rssi); }, "e4:5f:01:2a:33:10,-61"},
        {1040, [&] { return m.bleScanRspData(r, "1122", 1); }, "AT+BLESCANRSPDATA=\"1122\"", nullptr, ""},
        {1041, [&] { return m.bleAdvParamQuery(r, 1); }, "AT+BLEADVPARAM?",
         [&] { return num(r->advParam.values[1]) + "," + r->advParam.peer; }, "64,00:00:00:00:00:00"},
        {1042, [&] { return m.bleAdvParamSet(r, &adv, 1); }, "AT+BLEADVPARAM=32,64,0,0,7,0,0,\"00:00:00:00:00:00\"",
         nullptr, ""},
        {1043, [&] { return m.bleAdvData(r, "0201060a", 1); }, "AT+BLEADVDATA=\"0201060a\"", nullptr, ""},
        {1044, [&] { return m.bleAdvStart(r, 1); }, "AT+BLEADVSTART", nullptr, ""},
        {1045, [&] { return m.bleAdvStop(r, 1); }, "AT+BLEADVSTOP", nullptr, ""},
        {1046, [&] { return m.bleConnQuery(r, 1); }, "AT+BLECONN?", nullptr, ""},
        {1047, [&] { return m.bleConnSet(r, &conn, 1); }, "AT+BLECONN=0,\"e4:5f:01:2a:33:10\",0", nullptr, ""},
        {1048, [&] { return m.bleConnParamQuery(r, 1); }, "AT+BLECONNPARAM?",
         [&] { return num(r->connParam[2]) + "," + num(r->connParam[5]); }, "24,500"},
        {1050, [&] { return m.bleDisconnect(r, 0, "e4:5f:01:2a:33:10", 1); }, "AT+BLEDISCONN=0,\"e4:5f:01:2a:33:10\"",
         nullptr, ""},
        {1051, [&] { return m.bleDataLen(r, 0, 251, 1); }, "AT+BLEDATALEN=0,251", nullptr, ""},
        {1052, [&] { return m.bleMtuQuery(r, 1); }, "AT+BLECFGMTU?", [&] { return num(r->mtu) + "," + num(m.mtu()); },
         "23,23"},
        {1053, [&] { return m.bleMtuSet(r, 0, 203, 1); }, "AT+BLECFGMTU=0,203", nullptr, ""},
        {1056, [&] { return m.gattsServiceCreate(r, 1); }, "AT+BLEGATTSSRVCRE", nullptr, ""},
        {1057, [&] { return m.gattsServiceStart(r, 1); }, "AT+BLEGATTSSRVSTART", nullptr, ""},
        {1059, [&] { return m.gattsServiceQuery(r, services, 2, 1); }, "AT+BLEGATTSSRV?",
         [&] { return std::string(services[0].uuid) + "," + services[1].uuid + "," + num(services[1].started); },
         "0xA002,0xA003,1"},
        {1060, [&] { return m.gattsCharQuery(r, characteristics, 1); }, "AT+BLEGATTSCHAR?",
         [&] {
             // The descriptor 0x2901 is expected inside the first characteristic's entry, and
             // 0xC301 in the second entry, so a descriptor must not take up an array slot of its
             // own.
             return std::string(characteristics[0].uuid) + "," + num(characteristics[0].properties) + "," +
                    characteristics[0].descriptorUuid + "," + characteristics[1].uuid + "," +
                    num(characteristics[1].properties);
         },
         "0xC300,2,0x2901,0xC301,26"},
        {1062, [&] { return m.gattsIndicate(r, &value, 1); }, "AT+BLEGATTSIND=0,1,6,4",
         [&] { return s_sim->esp32()->receivedData(); }, "data"},
        {1063, [&] { return m.gattsSetAttr(r, &value, 1); }, "AT+BLEGATTSSETATTR=0,1,6,4",
         [&] { return s_sim->esp32()->receivedData(); }, "data"},
        {1064, [&] { return m.bleSppConfig(r, 1, spp, 1); }, "AT+BLESPPCFG=1,1,7,1,5", nullptr, ""},
        {1058, [&] { return m.gattsServiceStop(r, 1); }, "AT+BLEGATTSSRVSTOP", nullptr, ""},
        {1537, [&] { return m.wifiModeQuery(r, 1); }, "AT+CWMODE?", [&] { return num(r->wifiMode); }, "0"},
        {1538, [&] { return m.wifiModeSet(r, 1, 1); }, "AT+CWMODE=1", nullptr, ""},
        {1540, [&] { return m.wifiJoin(r, "net", "p\"a,s\\s", 1); }, "AT+CWJAP=\"net\",\"p\\\"a\\,s\\\\s\"",
         [&] { return s_sim->esp32()->joinedNetwork() + "|" + s_sim->esp32()->joinPassword(); }, "net|p\"a,s\\s"},
        {1539, [&] { return m.wifiJoinQuery(r, &connection, 1); }, "AT+CWJAP?",
         [&] { return std::string(connection.ssid) + "," + connection.bssid + "," + num(connection.signal); },
         "net,24:0a:c4:00:11:22,-48"},
        {1541, [&] { return m.wifiListOptions(r, 1); }, "AT+CWLAPOPT=1,7", nullptr, ""},
        {1542, [&] { return m.wifiList(r, aps, 2, &apCount, 1); }, "AT+CWLAP",
         [&] { return num(apCount) + "," + aps[0].ssid + "," + num(aps[0].rssi) + "," + num(aps[1].encryption); },
         "2,orla-net,-52,4"},
        {1543, [&] { return m.wifiFind(r, "guest", found, &foundCount, 1); }, "AT+CWLAP=\"guest\"",
         [&] { return num(foundCount) + "," + found[0].ssid; }, "1,guest"},
        {1545, [&] { return m.softApQuery(r, 1); }, "AT+CWSAP?",
         [&] { return std::string(r->softAp.ssid) + "," + num(r->softAp.maxConnections); }, "orla-ap,4"},
        {1546, [&] { return m.softApSet(r, &softAp, 1); }, "AT+CWSAP=\"orla-ap\",\"apsecret\",1,3,4,0", nullptr, ""},
        {1547, [&] { return m.softApStations(r, station[0], station[1], sizeof station[0], 1); }, "AT+CWLIF",
         [&] { return std::string(station[0]) + "," + station[1]; }, "192.168.4.2,a4:cf:12:0b:7e:40"},
        {1793, [&] { return m.ipStatus(r, 1); }, "AT+CIPSTATUS", nullptr, ""},
        {1802, [&] { return m.stationAddrSet(r, "192.168.1.9", 1); }, "AT+CIPSTA=\"192.168.1.9\"", nullptr, ""},
        {1801, [&] { return m.stationAddrQuery(r, &address, addressText, sizeof addressText, 1); }, "AT+CIPSTA?",
         [&] { return std::string(address.ip) + "," + address.gateway + "," + address.netmask + "," + addressText; },
         "192.168.1.9,192.168.4.1,255.255.255.0,192.168.1.9"},
        {1814, [&] { return m.ipMux(r, 1, 1); }, "AT+CIPMUX=1", nullptr, ""},
        {1816, [&] { return m.ipServer(r, &server, 1); }, "AT+CIPSERVER=1,8080", nullptr, ""},
        {1822, [&] { return m.ipServerTimeout(r, 3600, 1); }, "AT+CIPSTO=3600", nullptr, ""},
        {1828, [&] { return m.ipDinfo(r, 1, 1); }, "AT+CIPDINFO=1", nullptr, ""},
        {7, [&] { return m.atRestore(r, 1); }, "AT+RESTORE", nullptr, ""},
        {6, [&] { return m.atReset(r, 1); }, "AT+RST", nullptr, ""},
        {8, [&] { return m.atEchoOff(r, 1); }, "ATE0", nullptr, ""},
        {5, [&] { return m.atTest(r, 1); }, "AT", nullptr, ""},
    };
    std::string versionText;
    // VERSION_LINES ends with a null pointer. The lines are joined without separators, the form in
    // which the stored answer is compared.
    for (const char* const* line = SimEsp32C::VERSION_LINES; *line != nullptr; ++line)
        versionText += *line;
    // With 255 characters or fewer, substr(0, 255) would return the whole text and the comparison
    // would no longer prove any truncation.
    ASSERT_GT(versionText.size(), 255u) << "the cut must show";
    for (const CaseT& c : cases)
    {
        // Cleared for each row, so the comparison covers the commands of this call alone.
        s_sim->esp32()->clearReceived();
        // EXPECT rather than ASSERT lets the remaining rows run after a mismatch.
        EXPECT_EQ(c.run(), 0) << c.command;
        EXPECT_EQ(joined(s_sim->esp32()->received()), c.command) << c.code;
        if (c.stored)
            EXPECT_EQ(c.stored(), c.code == 513 ? versionText.substr(0, 255) : c.expected) << c.code;
        // The trailing 1 in the calls makes them return with the request finished, so nothing may
        // be left pending for the next row.
        EXPECT_EQ(m.isRequestPending(), 0) << c.code;
    }

    // The notification's data goes out through the channel once the module asks.
    s_sim->esp32()->clearReceived();
    // Passing 0 returns before the request has finished, because the caller still has to supply
    // the data. Only the length 4 of the value matters here: the module receives "ntfy" from the
    // write below, not the "data" that the value points to.
    ASSERT_EQ(m.gattsNotify(r, &value, 0), 0);
    // The write must follow the module's prompt, so a prompt that never appears ends the test
    // here.
    ASSERT_TRUE(eventually([&] { return m.sendPromptSeen(); }));
    unsigned long written = 0;
    ASSERT_TRUE(m.write("ntfy", 4, written));
    // Collects the final result of the request started above, within the time limit for this kind
    // of request.
    EXPECT_EQ(m.awaitRequest(BTEspMgr::requestTimeout(BTEspMgr::GATTS_NTFY)), 0);
    EXPECT_EQ(joined(s_sim->esp32()->received()), "AT+BLEGATTSNTFY=0,1,6,4");
    EXPECT_EQ(s_sim->esp32()->receivedData(), "ntfy");

    // Last: the serial profile's OK puts the channel into data mode.
    EXPECT_EQ(m.bleSpp(r, 1), 0);
    EXPECT_TRUE(m.isDataMode());
    // The next test sends AT commands over this same session, so data mode has to be left first.
    // "+++" is the ESP-AT escape sequence, written as three bare bytes with no line ending.
    m.enterAtMode();
    ASSERT_TRUE(m.write("+++", 3, written));
}

// An empty network name makes the simulated module refuse the join. The failure must reach the
// caller as RC_FAILED and still complete the request, which the plain AT at the end confirms by
// returning 0.
TEST_F(EspModuleSim, AJoinTheModuleFailsEndsWithOne)
{
    ASSERT_EQ(s_opened, 0);
    s_sim->esp32()->clearReceived();
    EXPECT_EQ(s_mgr->wifiJoin(request(), "", "secret", 1), BTEspMgr::RC_FAILED) << "FAIL";
    // Compared before the next request is sent; afterwards the joined text would also contain
    // "|AT".
    EXPECT_EQ(joined(s_sim->esp32()->received()), "AT+CWJAP=\"\",\"secret\"");
    EXPECT_EQ(s_mgr->atTest(request(), 1), 0) << "the next request proceeds";
}
} // namespace
