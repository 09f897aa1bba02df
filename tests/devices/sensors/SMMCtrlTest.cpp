#include "SmmFixture.h"
#include "devices/channels/SerialPortC.h"

#include "platform/ClockC.h"
#include "platform/ManualClockC.h"
#include "platform/RegistryC.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

namespace
{
std::string registryText(const char16_t* name)
{
    plat::RegistryC key;
    std::u16string value;
    if (key.openKey(plat::RegRootT::CurrentUser, u"ControlPanel\\Varda") != plat::Rc::Ok ||
        key.queryString(name, value) != plat::Rc::Ok)
        return "(none)";
    return std::string(value.begin(), value.end());
}

std::vector<std::string> firstOf(const std::vector<std::string>& all, size_t n)
{
    return std::vector<std::string>(all.begin(), all.begin() + long(std::min(n, all.size())));
}

using SMMCtrlTest = SmmFixture;

TEST_F(SMMCtrlTest, StartUpSendsPowerStreamAndVersionThenPollsAngles)
{
    ScriptedBoardC board(wellBehavedBoard);
    SMMCtrlC* smm = startController(board);
    ASSERT_NE(smm, nullptr);
    ASSERT_TRUE(eventually([&] { return board.count("AT:0") >= 3; }));
    EXPECT_EQ(firstOf(board.received(), 4), (std::vector<std::string>{"PM:2", "TS:1", "FV:0", "AT:0"}));
    EXPECT_EQ(registryText(u"SMM"), "SMM.1.2.3.4");
    // The angle lines reach the measurement manager.
    ASSERT_TRUE(eventually([&] { return std::fabs(sysValue(22) - 1.5) < 1e-9; }));
    EXPECT_TRUE(messages().empty());
    EXPECT_TRUE(smm->stop());
    EXPECT_FALSE(smm->isReaderRunning());
    EXPECT_FALSE(smm->isPortOpen());
}

TEST_F(SMMCtrlTest, BoardRefusingPowerModeGivesMessageFiveAndPollingGoesOn)
{
    ScriptedBoardC board([](const std::string& c) { return c == "PM:2" ? std::string("@E7\r\n") : wellBehavedBoard(c); });
    ASSERT_NE(startController(board), nullptr);
    EXPECT_EQ(board.count("PM:2"), 5u);
    EXPECT_EQ(board.count("TS:1"), 1u);
    EXPECT_EQ(messages(), std::vector<int>{SMMCtrlC::MESSAGE_NOT_ACKNOWLEDGED});
    ASSERT_TRUE(eventually([&] { return board.count("AT:0") >= 3; }));
}

TEST_F(SMMCtrlTest, VersionWithFewerThanFourNumbersLeavesTheRegistry)
{
    ScriptedBoardC board([](const std::string& c) {
        return c == "FV:0" ? std::string("$FV:SMM_1.2.x.4\r\n") : wellBehavedBoard(c);
    });
    ASSERT_NE(startController(board), nullptr);
    ASSERT_TRUE(eventually([&] { return board.count("AT:0") >= 2; }));
    EXPECT_EQ(registryText(u"SMM"), "(none)");
}

TEST_F(SMMCtrlTest, CommandRepliesGiveCodeAndPayload)
{
    SMMCtrlC* smm = SMMCtrlC::getInstance();
    ReplyChannelD channel;
    struct
    {
        const char* line;
        int32_t type;
        long code;
        const char* payload;
    } cases[] = {
        {"@OK\r\n", 0, 0, "(none)"},
        {"@E105\r\n", 0, 105, "(none)"},
        {"@E\r\n", 0, SMMCtrlC::RC_REPLY_TOO_SHORT, "(none)"},
        {"no colon here\r\n", 0, SMMCtrlC::RC_REPLY_NO_COLON, "(none)"},
        {"$RD:5,98,hello\r\n", 0, 0, "5,98,hello\r\n"},
        {"$GF:5,98,hello\r\n", 0, 0, "5,98,hello\r\n"},
        {"$RD:5,97,hello\r\n", 0, SMMCtrlC::RC_PAYLOAD_CHECKSUM, "(none)"},
        {"$RD:4,98,hello\r\n", 0, SMMCtrlC::RC_REPLY_NO_COLON, "(none)"},
        {"$RD:5,98\r\n", 0, SMMCtrlC::RC_REPLY_NO_COLON, "(none)"},
        {"$XY:anything\r\n", 0, 0, "anything\r\n"},
        {"@E105\r\n", SmmCommandT::TYPE_RAW_REPLY, 0, "@E105\r\n"},
    };
    SmmCommandT command;
    command.mode = SmmCommandT::MODE_COMMAND;
    command.replyChannel = &channel;
    command.id = smm->commandCounter();
    for (const auto& c : cases)
    {
        command.type = c.type;
        EXPECT_EQ(smm->onCommandReply(c.line, command), c.code) << c.line;
    }
    auto replies = channel.replies();
    ASSERT_EQ(replies.size(), std::size(cases));
    for (size_t i = 0; i < replies.size(); ++i)
    {
        EXPECT_EQ(replies[i].code, cases[i].code) << cases[i].line;
        EXPECT_EQ(replies[i].text, cases[i].payload) << cases[i].line;
    }

    // A reply to a command older than the newest queued is parsed, not answered.
    command.type = 0;
    command.id = smm->commandCounter() - 1;
    EXPECT_EQ(smm->onCommandReply("@E105\r\n", command), 105);
    EXPECT_EQ(channel.replies().size(), std::size(cases));
}

TEST_F(SMMCtrlTest, TemperatureLineSetsStatusNinetyOne)
{
    SMMCtrlC* smm = SMMCtrlC::getInstance();
    struct
    {
        const char* line;
        short value;
    } cases[] = {{"$T1:0200\r\n", -56}, {"$T1:0021\r\n", 21}, {"$T1:0127\r\n", 127}, {"$T1:0128\r\n", -128}};
    for (const auto& c : cases)
    {
        smm->onStreamLine(c.line);
        EXPECT_EQ(status(SMMCtrlC::STATUS_BOARD_TEMPERATURE), c.value) << c.line;
    }
}

TEST_F(SMMCtrlTest, TemperatureQueryThroughTheReader)
{
    plat::ManualClockC clock;
    plat::ClockC::install(&clock);
    ScriptedBoardC board([](const std::string& c) { return c == "T1:0" ? std::string("$T1:0200\r\n") : wellBehavedBoard(c); });
    SMMCtrlC* smm = startController(board);
    ASSERT_NE(smm, nullptr);
    // The wait runs on the manual clock: "done" ends it, not time.
    EXPECT_EQ(smm->queueCommand("T1:0\r\n", 5000), 0);
    EXPECT_EQ(status(SMMCtrlC::STATUS_BOARD_TEMPERATURE), -56);
    smm->stop();
    plat::ClockC::install(nullptr);
}

TEST_F(SMMCtrlTest, CallersOfThreeThreadsEachGetTheirOwnReply)
{
    plat::ManualClockC clock;
    plat::ClockC::install(&clock);
    // The board echoes each command back as a value line.
    ScriptedBoardC board([](const std::string& c) {
        return c.rfind("Q", 0) == 0 ? "$EC:" + c + "\r\n" : wellBehavedBoard(c);
    });
    SMMCtrlC* smm = startController(board);
    ASSERT_NE(smm, nullptr);
    constexpr int THREADS = 3;
    constexpr int ROUNDS = 10;
    ReplyChannelD channels[THREADS];
    std::atomic<int> failures{0};
    std::vector<std::thread> callers;
    for (int t = 0; t < THREADS; ++t)
        callers.emplace_back([&, t] {
            for (int r = 0; r < ROUNDS; ++r)
            {
                SmmCommandT command;
                command.text = "Q" + std::to_string(t) + ":" + std::to_string(r) + "\r\n";
                command.mode = SmmCommandT::MODE_COMMAND;
                command.replyChannel = &channels[t];
                if (smm->sendQueued(command, 60000) != SMMCtrlC::RESULT_DONE)
                    ++failures;
            }
        });
    for (std::thread& c : callers)
        c.join();
    EXPECT_EQ(failures.load(), 0);
    for (int t = 0; t < THREADS; ++t)
    {
        auto replies = channels[t].replies();
        ASSERT_EQ(replies.size(), size_t(ROUNDS));
        for (int r = 0; r < ROUNDS; ++r)
            EXPECT_EQ(replies[size_t(r)].text, "Q" + std::to_string(t) + ":" + std::to_string(r) + "\r\n");
    }
    // Each caller's commands went out in its order, between angle queries.
    EXPECT_EQ(smm->commandCounter(), THREADS * ROUNDS);
    smm->stop();
    plat::ClockC::install(nullptr);
}

TEST_F(SMMCtrlTest, CommandQueuedOnTheReaderThreadGoesOutNextPass)
{
    // The measurement manager asks for measuring mode 2 from the reader
    // thread when the instrument moves; that call must not wait for itself.
    std::atomic<int> step{0};
    ScriptedBoardC board([&](const std::string& c) {
        if (c != "AT:0")
            return wellBehavedBoard(c);
        char line[96];
        std::snprintf(line, sizeof line, "$AT:%.7f,1.5000000,0,0,0,0,0,0\r\n", 0.5 + 0.01 * step++);
        return std::string(line);
    });
    ASSERT_NE(startController(board), nullptr);
    ASSERT_TRUE(eventually([&] { return board.count("MD:2") >= 1; }));
    auto all = board.received();
    auto at = std::find(all.begin(), all.end(), "MD:2");
    ASSERT_NE(at, all.begin());
    EXPECT_EQ(*(at - 1), "AT:0");
    ASSERT_TRUE(eventually([&] { return board.count("AT:0") >= 6; }));
}

TEST_F(SMMCtrlTest, LineWithoutEndIsDroppedAndPollingGoesOn)
{
    std::atomic<int> lines{0};
    ScriptedBoardC board([&](const std::string& c) {
        if (c == "AT:0" && lines++ == 0)
            return std::string("$AT:2.0,2.5,0,0,0,0,0,0"); // never ends
        return wellBehavedBoard(c);
    });
    ASSERT_NE(startController(board), nullptr);
    ASSERT_TRUE(eventually([&] { return board.count("AT:0") >= 3; }));
    // The torn line was not parsed; the next complete one was.
    ASSERT_TRUE(eventually([&] { return std::fabs(sysValue(22) - 1.5) < 1e-9; }));
    EXPECT_NE(sysValue(21), 2.0);
}

TEST_F(SMMCtrlTest, WithoutAPortNothingWaitsForAReader)
{
    plat::removePort(u"COM2:");
    SMMCtrlC* smm = SMMCtrlC::getInstance();
    EXPECT_FALSE(smm->init());
    EXPECT_TRUE(smm->startReader());
    EXPECT_FALSE(smm->isReaderRunning());
    EXPECT_EQ(smm->queueCommand("LP:1\r\n", plat::INFINITE), short(SMMCtrlC::RESULT_TIMEOUT));
    EXPECT_TRUE(smm->stop());
}

TEST_F(SMMCtrlTest, ASilentBoardHoldsNoPostedCommandAndIsToldSilentUntilItAnswers)
{
    // A board that says nothing until the test lets it: its start-up
    // exchange keeps the reader a minute.
    std::atomic<bool> answering{false};
    ScriptedBoardC board([&](const std::string& c) { return answering.load() ? wellBehavedBoard(c) : std::string(); });
    ASSERT_TRUE(board.start());
    SMMCtrlC* smm = SMMCtrlC::getInstance();
    // Silence and the start-up's attempts are counted in reads, each a real
    // wait of the port's (20 ms on the instrument): reads of 10 ms run the
    // same counts in half the time, still far longer than the scripted
    // board, which answers at once, needs.
    SerialSettingsT settings;
    settings.baud = 115200;
    plat::SerialTimeoutsT timeouts;
    timeouts.readInterval = 5;
    timeouts.readTotalConstant = 10;
    smm->setPort(std::make_unique<SerialPortC>(u"COM2:", settings, timeouts));
    ASSERT_TRUE(smm->init());
    ASSERT_TRUE(smm->startReader());
    ASSERT_TRUE(eventually([&] { return board.count("PM:2") == 1; }));
    // A command nobody waits for (a pool hook's) is queued at once; it
    // waited for the start-up before.
    const auto before = std::chrono::steady_clock::now();
    EXPECT_EQ(smm->queueCommand("MD:2\r\n", 0), short(SMMCtrlC::RESULT_TIMEOUT));
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(1000));
    TMCMgrC* tmc = TMCMgrC::getInstance();
    EXPECT_FALSE(tmc->isBoardSilent());
    ASSERT_TRUE(eventually([&] { return tmc->isBoardSilent(); }, std::chrono::milliseconds(10000)));
    // Answering again: heard at the start-up's next attempt, then the
    // posted command goes out.
    answering.store(true);
    ASSERT_TRUE(eventually([&] { return board.count("MD:2") == 1; }, std::chrono::milliseconds(20000)));
    EXPECT_FALSE(tmc->isBoardSilent());
    EXPECT_TRUE(messages().empty());
    smm->stop();
}

TEST_F(SMMCtrlTest, StoppedReaderReleasesAWaitingCaller)
{
    // A board that never answers a caller's command: its caller waits
    // without time-out and is let go when the reader stops.
    ScriptedBoardC board([](const std::string& c) { return c == "SLOW:1" ? std::string() : wellBehavedBoard(c); });
    SMMCtrlC* smm = startController(board);
    ASSERT_NE(smm, nullptr);
    std::atomic<uint32_t> result{1};
    std::thread caller([&] {
        SmmCommandT command;
        command.text = "SLOW:1\r\n";
        result.store(smm->sendQueued(command, plat::INFINITE));
    });
    ASSERT_TRUE(eventually([&] { return board.count("SLOW:1") == 1; }));
    smm->stop();
    caller.join();
    EXPECT_EQ(result.load(), SMMCtrlC::RESULT_TIMEOUT);
}

TEST(SMMCtrlFramedPayload, Table)
{
    struct
    {
        const char* text;
        long code;
    } cases[] = {{"5,98,hello\r\n", 0},   {"5,97,hello\r\n", SMMCtrlC::RC_PAYLOAD_CHECKSUM},
                 {"4,98,hello\r\n", 1002}, {"5,98\r\n", 1002}, {"x,98,hello\r\n", 1002},
                 {"5,98,hello,x\r\n", 1002}, {"\r\n", 1002}, {"", 1002}};
    for (const auto& c : cases)
        EXPECT_EQ(SMMCtrlC::checkFramedPayload(c.text), c.code) << c.text;
}
} // namespace
