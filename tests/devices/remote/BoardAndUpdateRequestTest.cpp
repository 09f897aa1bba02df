// The main-board pass-through ids and the update and maintenance ids through
// a channel's reader: the board ids on the simulated main board (and on a
// scripted one for a silent or refusing board), the maintenance ids on the
// real pools, event manager and data flash of a fresh root, with doubles for
// the system utility, the radio module and the firmware refresher.
#include "RemoteFixture.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <sstream>

#include "devices/Loader/FWRefresherC.h"
#include "devices/channels/SerialPortC.h"
#include "devices/SystemUtility/FlashDiskC.h"
#include "devices/interface/DunvDoubles.h"
#include "devices/remote/BoardRequestsC.h"
#include "devices/remote/UpdateRequestsC.h"
#include "devices/sensors/EDMCtrlC.h"
#include "devices/sensors/SMMCtrlC.h"
#include "devices/sensors/SmmFixture.h"
#include "platform/BatteryDriverC.h"
#include "platform/ClockC.h"
#include "platform/DataFlashDriverC.h"
#include "platform/FlashDiskDriverC.h"
#include "platform/ManualClockC.h"
#include "platform/PortMap.h"
#include "platform/ProcessExit.h"
#include "platform/Wait.h"
#include "sim/InstrumentSimC.h"
#include "support/Eventually.h"

namespace
{
const char* const BOARD_TEST_SCENE = R"(station 500 800 50 1.6
orientation 30
rate 0
temperature 23
target N1 510 900 52 0 1.5
)";

SimSceneC boardTestScene()
{
    SimSceneC scene;
    std::istringstream in(BOARD_TEST_SCENE);
    std::string error;
    EXPECT_TRUE(scene.parse(in, error)) << error;
    return scene;
}

// What the board received apart from the angle polling and the measuring
// modes 1 and 2 the measurement manager sets on its own.
std::vector<std::string> boardCommands(const std::vector<std::string>& all)
{
    std::vector<std::string> out;
    std::copy_if(all.begin(), all.end(), std::back_inserter(out),
                 [](const std::string& c) { return c != "AT:0" && c != "MD:1" && c != "MD:2"; });
    return out;
}

// Moves the manual clock until the request's reply is out; the time moved.
struct TimedReplyT
{
    std::string reply;
    uint32_t movedMs;
};

TimedReplyT replyOnClock(std::function<std::string()> ask)
{
    plat::ManualClockC clock;
    plat::ClockC::install(&clock);
    auto waiting = std::async(std::launch::async, std::move(ask));
    uint32_t moved = 0;
    while (waiting.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
    {
        // Only once the handler waits on the clock (ports read in real time).
        if (plat::detail::timedWaitCount() == 0)
            continue;
        clock.advance(50);
        moved += 50;
    }
    TimedReplyT out{waiting.get(), moved};
    plat::ClockC::install(nullptr);
    return out;
}

// ---- main board on the simulator ----------------------------------------------------------------

class BoardRequests : public RemoteFixture
{
protected:
    void SetUp() override
    {
        RemoteFixture::SetUp();
        ASSERT_EQ(m_sim.start(boardTestScene()), plat::Rc::Ok);
        m_board = m_sim.mainBoard();
        SMMCtrlC* smm = SMMCtrlC::getInstance();
        ASSERT_TRUE(smm->init());
        ASSERT_TRUE(smm->startReader());
        ASSERT_TRUE(eventually([&] { return m_board->angleLines() >= 1; }));
    }
    void TearDown() override
    {
        SMMCtrlC::destroyInstance();
        m_sim.stop();
        RemoteFixture::TearDown();
    }
    // The reply and what reached the board for it.
    std::string ask(const std::string& line, std::vector<std::string>& sent)
    {
        m_board->clearReceived();
        std::string reply = exchange(line + "\r\n");
        sent = boardCommands(m_board->received());
        return reply;
    }

    InstrumentSimC m_sim;
    SimMainBoardC* m_board = nullptr;
};

TEST_F(BoardRequests, EachCommandReachesTheBoardAndItsAnswerComesBack)
{
    struct
    {
        const char* line;
        std::vector<std::string> sent;
        const char* reply;
    } cases[] = {
        {"%F1Q,10000:", {"FV:0"}, "%F1P,0,0:0,SMM_1.0.2.7\r\n"},
        {"%F1Q,10001:2", {"PM:2"}, "%F1P,0,0:0\r\n"},
        {"%F1Q,10001:22", {}, "%F1P,0,0:1002\r\n"},
        {"%F1Q,10003:1", {"TS:1"}, "%F1P,0,0:0\r\n"},
        // The board refuses measuring mode 0 with its error 2.
        {"%F1Q,10020:0", {"MD:0"}, "%F1P,0,0:2\r\n"},
        {"%F1Q,10022:3", {"LP:3"}, "%F1P,0,0:0\r\n"},
        {"%F1Q,10099:1", {"RF:1"}, "%F1P,0,0:0\r\n"},
        {"%F1Q,10098:ABCDEFG", {"UP:ABCDEFG"}, "%F1P,0,0:0\r\n"},
        {"%F1Q,10098:ABCDEF", {}, "%F1P,0,0:1002\r\n"},
        {"%F1Q,10051:7,8", {"S1:7,8"}, "%F1P,0,0:0\r\n"},
        {"%F1Q,10051:7", {}, "%F1P,0,0:1002\r\n"},
        {"%F1Q,10052:7", {"G2:7"}, "%F1P,0,0:0,0\r\n"},
        {"%F1Q,10053:7,x", {"S2:7,x"}, "%F1P,0,0:0\r\n"},
        {"%F1Q,10052:7", {"G2:7"}, "%F1P,0,0:0,x\r\n"},
        {"%F1Q,10059:k,v", {"S5:k,v"}, "%F1P,0,0:0\r\n"},
        {"%F1Q,10058:k", {"G5:k"}, "%F1P,0,0:0,v\r\n"},
        {"%F1Q,10050:", {"G1:0"}, "%F1P,0,0:0,0\r\n"},
        // Nothing kept yet: the board's error 3.
        {"%F1Q,10006:1", {"GF:1"}, "%F1P,0,0:3\r\n"},
        // The raw line: the board's whole answer, code 0.
        {"%F1Q,10100:XY:3", {"XY:3"}, "%F1P,0,0:0,@E1\r\n"},
        {"%F1Q,10100:FV:0", {"FV:0"}, "%F1P,0,0:0,$FV:SMM_1.0.2.7\r\n"},
    };
    for (const auto& c : cases)
    {
        std::vector<std::string> sent;
        EXPECT_EQ(ask(c.line, sent), c.reply) << c.line;
        EXPECT_EQ(sent, c.sent) << c.line;
    }
    EXPECT_EQ(m_board->parameter(1, "7"), "8");
}

TEST_F(BoardRequests, DataBlockGoesOutWithItsCheckAndComesBackFramed)
{
    std::vector<std::string> sent;
    EXPECT_EQ(ask("%F1Q,10005:blk,98,hello", sent), "%F1P,0,0:0\r\n");
    EXPECT_EQ(sent, (std::vector<std::string>{"SF:blk,0005", "SD:0000000098,hello"}));
    EXPECT_EQ(m_board->blockData(), "hello");
    // What the board holds comes back framed and checked.
    EXPECT_EQ(ask("%F1Q,10006:1", sent), "%F1P,0,0:0,5,98,hello\r\n");
    EXPECT_EQ(ask("%F1Q,10021:1", sent), "%F1P,0,0:0,3,101,blk\r\n");

    // A negative check travels as its unsigned 32-bit value.
    EXPECT_EQ(BoardRequestsC::blockCheck("\xfb" "aa"), -5);
    EXPECT_EQ(ask("%F1Q,10005:neg,-5,\xfb" "aa", sent), "%F1P,0,0:0\r\n");
    EXPECT_EQ(sent, (std::vector<std::string>{"SF:neg,0003", "SD:4294967291,\xfb" "aa"}));
    EXPECT_EQ(m_board->blockData(), "\xfb" "aa");

    // Refused before anything reaches the board.
    const std::string longest(21, 'n');
    const char* refused[] = {"%F1Q,10005:blk,97,hello", "%F1Q,10005:blk,98", "%F1Q,10005:,98,hello",
                             "%F1Q,10005:blk,,hello",   "%F1Q,10005:blk,3,ab", "%F1Q,10005:blk,98,hello,x"};
    for (const char* line : refused)
    {
        EXPECT_EQ(ask(line, sent), "%F1P,0,0:1002\r\n") << line;
        EXPECT_TRUE(sent.empty()) << line;
    }
    // A name that would push the announcement past 31 characters is refused
    // rather than cut (a cut line would lose its line end).
    EXPECT_EQ(ask("%F1Q,10005:" + longest + "n,98,hello", sent), "%F1P,0,0:1002\r\n");
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(ask("%F1Q,10005:" + longest + ",98,hello", sent), "%F1P,0,0:0\r\n");
    EXPECT_EQ(sent.front(), "SF:" + longest + ",0005");
}

TEST_F(BoardRequests, RawBoardLinesAreRefusedOffTheWire)
{
    ScriptedPortC* port = new ScriptedPortC;
    ScriptedChannelC radio(port);
    m_board->clearReceived();
    for (const char* line : {"%F1Q,10098:ABCDEFG\r\n", "%F1Q,10100:PM:2\r\n"})
    {
        port->written.clear();
        port->reads.push_back(line);
        while (!port->reads.empty())
            radio.receiveOnce();
        EXPECT_EQ(port->written, "%F1P,0,0:1001\r\n") << line;
    }
    // The others are served on any channel.
    port->written.clear();
    port->reads.push_back("%F1Q,10001:2\r\n");
    while (!port->reads.empty())
        radio.receiveOnce();
    EXPECT_EQ(port->written, "%F1P,0,0:0\r\n");
    EXPECT_EQ(boardCommands(m_board->received()), std::vector<std::string>{"PM:2"});
}

// ---- a board that stays silent or refuses -----------------------------------------------------

class SilentBoardRequests : public RemoteFixture
{
protected:
    void TearDown() override
    {
        SMMCtrlC::destroyInstance();
        if (m_board)
            m_board->stop();
        plat::removePort(u"COM2:");
        RemoteFixture::TearDown();
    }
    void startBoard(ScriptedBoardC::ResponderT responder)
    {
        m_board = std::make_unique<ScriptedBoardC>(std::move(responder));
        ASSERT_TRUE(m_board->start());
        SMMCtrlC* smm = SMMCtrlC::getInstance();
        // The reader gives up on a silent board after a count of reads, each
        // a real wait of the port's (20 ms on the instrument: 4 s). Reads of
        // 10 ms end the same count in 2 s: still ten times what the cases'
        // row waits take on the manual clock, and far more than the
        // scripted board, which answers at once, needs.
        SerialSettingsT settings;
        settings.baud = 115200;
        plat::SerialTimeoutsT timeouts;
        timeouts.readInterval = 5;
        timeouts.readTotalConstant = 10;
        smm->setPort(std::make_unique<SerialPortC>(u"COM2:", settings, timeouts));
        ASSERT_TRUE(smm->init());
        ASSERT_TRUE(smm->startReader());
        ASSERT_TRUE(eventually([&] { return m_board->count("AT:0") >= 1; }));
    }
    std::unique_ptr<ScriptedBoardC> m_board;
};

TEST_F(SilentBoardRequests, NoAnswerGives1000AfterTheRowsWait)
{
    startBoard([](const std::string& c) {
        return c == "ST:1" || c == "SF:blk,0005" ? std::string() : wellBehavedBoard(c);
    });
    const TimedReplyT status = replyOnClock([&] { return exchange("%F1Q,10007:1\r\n"); });
    EXPECT_EQ(status.reply, "%F1P,0,0:1000\r\n");
    EXPECT_GE(status.movedMs, 1000u);
    EXPECT_LT(status.movedMs, 1200u);
    EXPECT_EQ(m_board->count("ST:1"), 1u);
    // The reader gives up on the silent command after its reads and polls again.
    const size_t polled = m_board->count("AT:0");
    ASSERT_TRUE(eventually([&] { return m_board->count("AT:0") > polled; }));
    // The announcement of a block waits 1,200 ms; the data never goes.
    const TimedReplyT block = replyOnClock([&] { return exchange("%F1Q,10005:blk,98,hello\r\n"); });
    EXPECT_EQ(block.reply, "%F1P,0,0:1000\r\n");
    EXPECT_GE(block.movedMs, 1200u);
    EXPECT_LT(block.movedMs, 1400u);
    EXPECT_EQ(m_board->count("SD:0000000098,hello"), 0u);
}

// The reader stops listening for a silent board's answer (its reads end
// near 2 s here) before a 5,000 ms row's wait ends: that is no answer either, not
// an empty reply.
TEST_F(SilentBoardRequests, ReaderGivingUpBeforeTheWaitEndsIsNoAnswer)
{
    startBoard([](const std::string& c) { return c == "PM:5" ? std::string() : wellBehavedBoard(c); });
    EXPECT_EQ(exchange("%F1Q,10001:5\r\n"), "%F1P,0,0:1000\r\n");
    EXPECT_EQ(exchange("%F1Q,10001:2\r\n"), "%F1P,0,0:0\r\n");
}

TEST_F(SilentBoardRequests, RefusedAnnouncementIsTheReplyAndNoDataFollows)
{
    startBoard([](const std::string& c) { return c.rfind("SF:", 0) == 0 ? std::string("@E9\r\n") : wellBehavedBoard(c); });
    EXPECT_EQ(exchange("%F1Q,10005:blk,98,hello\r\n"), "%F1P,0,0:9\r\n");
    EXPECT_EQ(m_board->count("SF:blk,0005"), 1u);
    EXPECT_EQ(m_board->count("SD:0000000098,hello"), 0u);
}

TEST(BoardRequestsWithoutBoard, NoControllerReaderAnswers1000AtOnce)
{
    // No "COM2:" in the port map: the controller is made, has no reader and
    // nobody waits.
    TempRootC root;
    ScriptedPortC* port = new ScriptedPortC;
    {
        ListeningChannelC channel(port);
        port->reads.push_back("%F1Q,10000:\r\n");
        while (!port->reads.empty())
            channel.receiveOnce();
        EXPECT_EQ(port->written, "%F1P,0,0:1000\r\n");
    }
    SMMCtrlC::destroyInstance();
}

// ---- update and maintenance ------------------------------------------------------------------------

class BatteryUtilityD : public doubles::SystemUtilityD
{
public:
    using doubles::SystemUtilityD::SystemUtilityD;
    short getBatteryPercent(short& percent) override
    {
        percent = m_battery;
        return 0;
    }
    short m_battery = 80;
};

class UpdateRequests : public RemoteFixture
{
protected:
    void SetUp() override
    {
        RemoteFixture::SetUp();
        SystemUtilityIC::install(&m_util);
        UpdateRequestsC::resetParameters();
        plat::FlashDiskDriverC::instance().reset();
        plat::BatteryDriverC::instance().reset();
    }
    void TearDown() override
    {
        plat::setProcessExitHook({});
        FWRefresherIC::install(nullptr);
        BTEspMgrIC::install(nullptr);
        SystemUtilityIC::install(nullptr);
        plat::FlashDiskDriverC::instance().reset();
        plat::BatteryDriverC::instance().reset();
        RemoteFixture::TearDown();
    }
    std::string ask(const std::string& line) { return exchange(line + "\r\n"); }
    std::vector<unsigned short> keys()
    {
        std::vector<unsigned short> out;
        unsigned short key = 0;
        while (EventMgrC::getInstance()->GetKey(0, key) == 0)
            out.push_back(key);
        return out;
    }

    doubles::CallLogC m_log;
    BatteryUtilityD m_util{m_log};
};

TEST_F(UpdateRequests, ParametersKeepWhatTheirRulesSay)
{
    struct
    {
        const char* line;
        const char* reply;
        int32_t id;
        uint32_t kept;
    } cases[] = {
        {"%F1Q,30001:-7", "%F1P,0,0:0\r\n", 30001, 0xFFFFFFF9u},
        {"%F1Q,30002:0000012345", "%F1P,0,0:0\r\n", 30002, 12345u},
        {"%F1Q,30002:4294967295", "%F1P,0,0:0\r\n", 30002, 4294967295u},
        // Nine, eleven, a letter: refused, the value stays.
        {"%F1Q,30002:123456789", "%F1P,0,0:1002\r\n", 30002, 4294967295u},
        {"%F1Q,30002:12345678901", "%F1P,0,0:1002\r\n", 30002, 4294967295u},
        {"%F1Q,30002:12345a7890", "%F1P,0,0:1002\r\n", 30002, 4294967295u},
        {"%F1Q,30009:42", "%F1P,0,0:0\r\n", 30009, 42u},
        {"%F1Q,30012:1", "%F1P,0,0:0\r\n", 30012, 1835008u},
        {"%F1Q,30012:0", "%F1P,0,0:0\r\n", 30012, 1572864u},
        {"%F1Q,30012:5", "%F1P,0,0:0\r\n", 30012, 0u},
        {"%F1Q,30017:1", "%F1P,0,0:0\r\n", 30017, 20480u},
        {"%F1Q,30017:2", "%F1P,0,0:0\r\n", 30017, 0u},
        {"%F1Q,30018:3", "%F1P,0,0:0\r\n", 30018, 3u},
        {"%F1Q,30019:4", "%F1P,0,0:0\r\n", 30019, 4u},
        {"%F1Q,30019:4,5", "%F1P,0,0:1002\r\n", 30019, 4u},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(ask(c.line), c.reply) << c.line;
        EXPECT_EQ(UpdateRequestsC::parameter(c.id), c.kept) << c.line;
    }
    EXPECT_EQ(ask("%F1Q,30017:"), "%F1P,0,0:1002\r\n");
    EXPECT_EQ(traceCount("STR_FCOM_INVALID_PARAM"), 1);
}

TEST_F(UpdateRequests, BatteryCheckRefusesBelowThree)
{
    m_util.m_battery = 2;
    EXPECT_EQ(ask("%F1Q,30005:"), "%F1P,0,0:29960\r\n");
    m_util.m_battery = 3;
    EXPECT_EQ(ask("%F1Q,30005:"), "%F1P,0,0:0\r\n");
}

TEST_F(UpdateRequests, DeviceMessagesAndKeysReachTheEventManager)
{
    messages();
    keys();
    EXPECT_EQ(ask("%F1Q,30021:0"), "%F1P,0,0:\r\n");
    EXPECT_EQ(messages(), std::vector<int>{35});
    EXPECT_EQ(keys(), std::vector<unsigned short>{60});
    EXPECT_EQ(ask("%F1Q,30021:3"), "%F1P,0,0:\r\n");
    EXPECT_EQ(messages(), std::vector<int>{37});
    EXPECT_EQ(ask("%F1Q,30021:4"), "%F1P,0,0:1002\r\n");
    EXPECT_EQ(ask("%F1Q,30021:-1"), "%F1P,0,0:1002\r\n");
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(ask("%F1Q,30022:15"), "%F1P,0,0:0\r\n");
    EXPECT_EQ(keys(), std::vector<unsigned short>{15});
}

// The erase empties the flash-disk file under the root on the wired
// channels only, and touches nothing else.
TEST_F(UpdateRequests, EraseGoesThroughTheRefresherAndErasesTheFlashDiskFile)
{
    namespace fs = std::filesystem;
    fs::create_directories(m_root.host("Windows"));
    const std::string disk = m_root.host("Windows/flashdisk.bin");
    const std::string written(8192, 'x');
    std::ofstream(disk, std::ios::binary) << written;
    auto bytesOf = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    auto diskBytes = [&] { return bytesOf(disk); };
    const std::string dataFlash = bytesOf(m_root.host("Windows/dataflash.bin"));
    FWRefresherIC::install(nullptr);
    EXPECT_EQ(ask("%F1Q,30006:"), "%F1P,0,0:29959\r\n") << "no refresher";
    EXPECT_EQ(diskBytes(), written);

    FWRefresherIC::install(FWRefresherC::getInstance());
    ScriptedPortC* port = new ScriptedPortC;
    ScriptedChannelC radio(port);
    port->reads.push_back("%F1Q,30006:\r\n");
    while (!port->reads.empty())
        radio.receiveOnce();
    EXPECT_EQ(port->written, "%F1P,0,0:1001\r\n") << "not off the wire";
    EXPECT_EQ(diskBytes(), written);

    EXPECT_EQ(ask("%F1Q,30006:"), "%F1P,0,0:0\r\n");
    EXPECT_EQ(diskBytes(), std::string(written.size(), '\xFF'));
    EXPECT_EQ(plat::FlashDiskDriverC::instance().eraseCount(), 1);
    EXPECT_EQ(bytesOf(m_root.host("Windows/dataflash.bin")), dataFlash) << "nothing else touched";
    plat::FlashDiskDriverC::instance().refuseCode(plat::FlashDiskDriverC::IOCTL_DISK_ERASE, true);
    EXPECT_EQ(ask("%F1Q,30006:"), "%F1P,0,0:29959\r\n");
    // Opened for the call and closed after it.
    EXPECT_EQ(plat::FlashDiskDriverC::instance().openCount(), 0);
}

TEST_F(UpdateRequests, EdmSpeedChangeChecksItsArgumentAndReportsARefusedPort)
{
    TmcRequestT request;
    while (m_tmc->takeRequest(request))
    {
    }
    for (const char* line : {"%F1Q,30007:ABCDE673x1y", "%F1Q,30007:ABCDE670x3y", "%F1Q,30007:ABCDE670x1",
                             "%F1Q,30007:ABCDE670x1yz"})
    {
        EXPECT_EQ(ask(line), "%F1P,0,0:1002\r\n") << line;
        EXPECT_FALSE(m_tmc->hasPendingRequest()) << line;
    }
    // No EDM port to take the new speed: the change is not confirmed.
    const TimedReplyT refused = replyOnClock([&] { return ask("%F1Q,30007,6:ABCDE671x2y"); });
    EXPECT_EQ(refused.reply, "%F1P,0,6:1003\r\n");
    EXPECT_GE(refused.movedMs, 1500u);
    ASSERT_TRUE(m_tmc->takeRequest(request));
    EXPECT_STREQ(request.text, "ABCDE671x2y\r\n");
    EXPECT_EQ(request.slot, 1);
    // The port reset answers 0 in every case.
    EXPECT_EQ(ask("%F1Q,30008,6:"), "%F1P,0,6:0\r\n");
}

TEST_F(UpdateRequests, BluetoothSwitchFollowsTheModule)
{
    setStatus(74, 0);
    const TimedReplyT none = replyOnClock([&] { return ask("%F1Q,30023:1"); });
    EXPECT_EQ(none.reply, "%F1P,0,0:1003\r\n") << "no module manager";
    doubles::BTEspMgrD esp(m_log);
    BTEspMgrIC::install(&esp);
    setStatus(127, 1);
    const TimedReplyT on = replyOnClock([&] { return ask("%F1Q,30023:1"); });
    EXPECT_EQ(on.reply, "%F1P,0,0:0\r\n");
    EXPECT_GE(on.movedMs, 1000u);
    EXPECT_EQ(status(74), 1);
    EXPECT_EQ(status(127), 0);
    EXPECT_EQ(ask("%F1Q,30023:1"), "%F1P,0,0:0\r\n") << "already on: nothing to do";
    EXPECT_EQ(ask("%F1Q,30023:0"), "%F1P,0,0:0\r\n");
    EXPECT_EQ(status(74), 0);
    esp.m_int = 0;
    const TimedReplyT failed = replyOnClock([&] { return ask("%F1Q,30023:1"); });
    EXPECT_EQ(failed.reply, "%F1P,0,0:1003\r\n");
    EXPECT_EQ(status(74), 0);
}

TEST_F(UpdateRequests, UpdateCheckFileIsCopiedWithoutAReply)
{
    namespace fs = std::filesystem;
    EXPECT_EQ(ask("%F1Q,30020:"), "") << "no stick: still no reply";
    EXPECT_EQ(traceCount("~~copy finsih 0~~"), 1);
    fs::create_directories(m_root.host("Hard Disk"));
    std::ofstream(m_root.host("Hard Disk/UpdateCheck.TXT")) << "check 1";
    EXPECT_EQ(ask("%F1Q,30020:"), "");
    std::ifstream copied(m_root.host("Internal Memory/UpdateCheck.TXT"));
    std::string text;
    std::getline(copied, text);
    EXPECT_EQ(text, "check 1");
    EXPECT_EQ(traceCount("~~copy finsih 1~~"), 1);
}

TEST_F(UpdateRequests, DataFlashCopyWritesOnlyARangeTheFlashHolds)
{
    namespace fs = std::filesystem;
    uint8_t block[16];
    for (size_t i = 0; i < sizeof block; ++i)
        block[i] = uint8_t(0xA0 + i);
    ASSERT_EQ(FlashDiskC::getInstance()->access(FlashDiskC::MODE_WRITE, 8192, sizeof block, block), 0);
    const std::string target = m_root.host("Hard Disk/System/dataflash.bin");
    // No folder for the file: 1, and nothing written.
    EXPECT_EQ(ask("%F1Q,88888,9:8192,16"), "%F1P,0,9:1\r\n");
    fs::create_directories(m_root.host("Hard Disk/System"));
    EXPECT_EQ(ask("%F1Q,88888,9:8192,16"), "%F1P,0,9:0\r\n");
    std::ifstream in(target, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(bytes.size(), 16u);
    for (size_t i = 0; i < 16; ++i)
        EXPECT_EQ(uint8_t(bytes[i]), uint8_t(0xA0 + i)) << i;
    // The end of the flash is the limit; nothing is allocated beyond it.
    const std::string size = std::to_string(plat::DataFlashDriverC::PARTITION_SIZE);
    EXPECT_EQ(ask("%F1Q,88888,9:" + std::to_string(plat::DataFlashDriverC::PARTITION_SIZE - 4) + ",4"),
              "%F1P,0,9:0\r\n");
    for (const std::string& line : std::vector<std::string>{"%F1Q,88888,9:0,0", "%F1Q,88888,9:0," + size + "1", "%F1Q,88888,9:1," + size,
                                    "%F1Q,88888,9:" + size + ",1", "%F1Q,88888,9:-1,4", "%F1Q,88888,9:0,-4",
                                    "%F1Q,88888,9:0,99999999999999"})
        EXPECT_EQ(ask(line), "%F1P,0,0:1002\r\n") << line;
}

TEST_F(UpdateRequests, RestartRepliesSavesThePoolsAndAsksTheBatteryDeviceToRestart)
{
    std::vector<int> codes;
    plat::setProcessExitHook([&](int code) { codes.push_back(code); });
    setStatus(812, 3);
    const TimedReplyT restart = replyOnClock([&] { return ask("%F1Q,30004,5:"); });
    EXPECT_EQ(restart.reply, "%F1P,0,5:0\r\n");
    EXPECT_GE(restart.movedMs, 500u);
    EXPECT_EQ(plat::BatteryDriverC::instance().restartCount(), 1);
    EXPECT_EQ(codes, std::vector<int>{plat::EXIT_CODE_RESTART});
    // The saved settings are back.
    EXPECT_EQ(status(812), 8);
    EXPECT_EQ(traceCount("IOCTL_HAL_OEM_REBOOT Failed!"), 0);
    // A battery device that is missing is only traced.
    plat::BatteryDriverC::instance().setPresent(false);
    const TimedReplyT missing = replyOnClock([&] { return ask("%F1Q,30004:"); });
    EXPECT_EQ(missing.reply, "%F1P,0,0:0\r\n");
    EXPECT_EQ(traceCount("IOCTL_HAL_OEM_REBOOT Failed!"), 1);
    EXPECT_EQ(codes.size(), 1u);
}
} // namespace
