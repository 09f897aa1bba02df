// The line dispatcher and the "%R1Q," listener of a channel, through the
// channel's own reader on a scripted port.
#include "RemoteFixture.h"

#include "devices/EventMgr/EventMgrC.h"
#include "devices/gnss/KxrLinkIC.h"
#include "devices/remote/FComMsgHandler.h"
#include "platform/ManualClockC.h"

#include <cstdio>
#include <cstring>
#include <future>

namespace
{
// A GNSS link that records what reaches it.
class GnssLinkD : public KxrLinkIC
{
public:
    short sendCommand(const std::string&, unsigned char, unsigned long) override { return 0; }
    bool waitAnswer(unsigned long) override { return false; }
    bool matchAnswer(const std::string& type) override
    {
        asked.push_back(type);
        return type == waitingFor;
    }
    void signalAnswer() override { ++signals; }
    int parseGnssLine(GnssAnswerContextT&, const std::string& type, const FieldListC& fields) override
    {
        std::string joined = type + ":";
        for (size_t i = 0; i < fields.size(); ++i)
            joined += std::string(i ? "|" : "") + fields[i];
        parsed.push_back(joined);
        return 7;
    }
    std::string waitingFor;
    std::vector<std::string> asked;
    std::vector<std::string> parsed;
    int signals = 0;
};

std::string withChecksum(const std::string& body)
{
    unsigned char sum = 0;
    for (size_t i = 1; i < body.size(); ++i)
        sum ^= static_cast<unsigned char>(body[i]);
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02X", sum);
    return body + "*" + hex + "\r\n";
}

using Dispatcher = RemoteFixture;

TEST_F(Dispatcher, EachKindOfLineGoesWhereItBelongs)
{
    struct
    {
        const char* line;
        const char* reply;
        std::vector<std::string> events;
    } cases[] = {
        {"%F1Q,5000:1,2\r\n", "%F1P,0,0:1001\r\n", {}},
        {"%F1Q,:\r\n", "%F1P,0,0:1001\r\n", {}},
        {"b\r\n", "?\r\n", {}},
        {"c\r\n", "?\r\n", {}},
        {"bb\r\n", "", {"bb"}},
        {"\r\n", "", {}},
        {"SURVEY,42\r\nSECOND\r\n", "", {"SURVEY,42\r\nSECOND"}},
        {" get/ppm/5\r\n", "0.000000\r\n", {}},
        {"GET/PPM/\r\n", "0.000000\r\n", {}},
        {"GET/PPM/X\r\n", "@E103\r\n", {}},
        {"SET/PPM/\r\n", "@E103\r\n", {}},
        {"SET/PPM/1,,2\r\n", "@E103\r\n", {}},
        {"SET/PPM/1,,,2\r\n", "", {}},
        {"SET/PPM/1,\r\n", "", {}},
        {"SET/STATION_COOR/1/2/3\r\n", "@E114\r\n", {}},
        {"GET/NOTHING\r\n", "@E114\r\n", {}},
        {"GET/\r\n", "@E114\r\n", {}},
        // Requests of the listener that no handler takes end as events.
        {"%R1Q,1009:5\r\n", "", {"%R1Q,1009:5"}},
        {"%R1Q,42:\r\n", "", {"%R1Q,42:"}},
        {"%R1Q,:\r\n", "", {"%R1Q,:"}},
        // A wrong checksum is no GNSS answer.
        {"$PQRVR,XYZ,1*00\r\n", "", {"$PQRVR,XYZ,1*00"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(exchange(c.line), c.reply);
        EXPECT_EQ(lines(), c.events);
    }
    // A text command without CR is dropped (it reaches the dispatcher only
    // when a reader hands it over directly).
    m_port->written.clear();
    EXPECT_EQ(m_channel->msgHandler().dispatchLine("GET/PPM\n"), 0);
    EXPECT_EQ(m_port->written, "");
    EXPECT_TRUE(lines().empty());
    EXPECT_EQ(m_channel->msgHandler().textCommands().size(), 59u);
}

TEST_F(Dispatcher, ALoneCIsTheOpenSerialTransfersLine)
{
    // A serial transfer held open takes the computer's cancel "c" as a line;
    // "a" and "b" stay the probe's, and "c" is again once none is open. The
    // count stacks and a leave without its enter takes nothing away.
    EventMgrC* events = EventMgrC::getInstance();
    struct
    {
        const char* what;
        int enters;
        int leaves;
        bool open;
    } steps[] = {
        {"none open", 0, 0, false},
        {"one open", 1, 0, true},
        {"two open", 1, 0, true},
        {"one of two left", 0, 1, true},
        {"both left", 0, 1, false},
        {"a leave too many", 0, 1, false},
        {"open again", 1, 0, true},
        {"left again", 0, 1, false},
    };
    for (const auto& s : steps)
    {
        SCOPED_TRACE(s.what);
        for (int i = 0; i < s.enters; ++i)
            events->enterSerialTransfer();
        for (int i = 0; i < s.leaves; ++i)
            events->leaveSerialTransfer();
        EXPECT_EQ(events->isSerialTransferOpen(), s.open);
        EXPECT_EQ(exchange("a\r\n"), "?\r\n");
        EXPECT_EQ(exchange("b\r\n"), "?\r\n");
        EXPECT_EQ(exchange("c\r\n"), s.open ? "" : "?\r\n");
        EXPECT_EQ(lines(), s.open ? std::vector<std::string>{"c"} : std::vector<std::string>{});
        // Only the lone letter: longer lines are lines either way.
        EXPECT_EQ(exchange("cc\r\n"), "");
        EXPECT_EQ(lines(), std::vector<std::string>{"cc"});
    }
}

TEST_F(Dispatcher, LineEndsInFrontOfARequestAreSkipped)
{
    // Mended: clients clear the line first.
    EXPECT_EQ(exchange("\r\n%R1Q,5002:\r\n"), "%R1P,0,0:0\r\n");
    EXPECT_EQ(exchange("\n\r\n\rGET/EDM_MODE\r\n"), "0\r\n");
    EXPECT_TRUE(lines().empty());
    // Mended: a line that is empty after its line ends gets nothing, in one
    // read or cut anywhere (a client opens with "\n\r\n"), and the request
    // behind it is answered.
    for (const std::vector<std::string>& reads : std::vector<std::vector<std::string>>{
             {"\r\n"}, {"\n\r\n"}, {"\n", "\r\n"}, {"\n\r", "\n"}, {"\r", "\n"}})
    {
        std::string replies;
        for (const std::string& read : reads)
            replies += exchange(read);
        EXPECT_EQ(replies, "") << ::testing::PrintToString(reads);
        EXPECT_TRUE(lines().empty()) << ::testing::PrintToString(reads);
        EXPECT_EQ(exchange("%R1Q,0,0:\r\n"), "%R1P,0,0:0\r\n");
    }
}

TEST_F(Dispatcher, LineEndsBehindALineAreEmptyLinesOfTheirOwn)
{
    // Mended: a reader late under load took "?" and the empty line sent a
    // second after it in one read, and the application got "?" CR LF, which
    // it answers "@W127" (each line alone gets nothing). However the reads
    // cut them, the line goes over alone, the empty lines behind it get
    // nothing, and the next request is answered.
    struct
    {
        std::vector<std::string> reads;
        const char* replies;
        std::vector<std::string> events;
    } cases[] = {
        {{"?\r\n\r\n"}, "", {"?"}},
        {{"?\r\n", "\r\n"}, "", {"?"}},
        {{"?\r\n\r", "\n"}, "", {"?"}},
        {{"?\r", "\n\r\n"}, "", {"?"}},
        {{"?\r\n\n"}, "", {"?"}},
        {{"?\r\n\r\n\r\n"}, "", {"?"}},
        {{"HELLO\r\n\r\n"}, "", {"HELLO"}},
        {{"\r\nJOB/CONF\r\n\r\n"}, "", {"JOB/CONF"}},
        {{"GET/EDM_MODE\r\n\r\n"}, "0\r\n", {}},
        {{"%R1Q,5002:\r\n\r\n"}, "%R1P,0,0:0\r\n", {}},
        {{"b\r\n\r", "\n"}, "?\r\n", {}},
        // Two requests in one read stay one line, with line ends behind too.
        {{"a1\r\nb2\r\n\r\n"}, "", {"a1\r\nb2"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::PrintToString(c.reads));
        std::string replies;
        for (const std::string& read : c.reads)
            replies += exchange(read);
        EXPECT_EQ(replies, c.replies);
        EXPECT_EQ(lines(), c.events);
        EXPECT_EQ(exchange("%R1Q,0,0:\r\n"), "%R1P,0,0:0\r\n");
        EXPECT_TRUE(lines().empty());
    }
    // While a serial transfer runs an empty line is one of its lines: it
    // comes after the line as from a read of its own.
    EventMgrC* events = EventMgrC::getInstance();
    events->enterSerialTransfer();
    EXPECT_EQ(exchange("X\r\n\r\n"), "");
    EXPECT_EQ(lines(), (std::vector<std::string>{"X", ""}));
    EXPECT_EQ(exchange("X\r\n") + exchange("\r\n"), "");
    EXPECT_EQ(lines(), (std::vector<std::string>{"X", ""}));
    events->leaveSerialTransfer();
}

TEST_F(Dispatcher, GnssAnswersReachTheLinkOnlyWhenTheyShould)
{
    // Without a link a GNSS line gives 0 and is not queued.
    EXPECT_EQ(m_channel->msgHandler().dispatchLine(withChecksum("$PQRVR,XYZ,1,2").c_str()), 0);
    EXPECT_TRUE(lines().empty());

    GnssLinkD link;
    link.waitingFor = "XYZ";
    KxrLinkIC::install(&link);
    FComMsgHandler& handler = m_channel->msgHandler();
    EXPECT_EQ(handler.dispatchLine(withChecksum("$PQRVR,XYZ,1,2").c_str()), 7);
    EXPECT_EQ(handler.dispatchLine(withChecksum("$PQRVR,ACK,SET,0").c_str()), 7);
    EXPECT_EQ(handler.dispatchLine("$PQRVR,ACK,POS,5,6*00\r\n"), 7); // never checked
    EXPECT_EQ(handler.dispatchLine("#BESTPOSA,COM1;a,b,c*1234\r\n"), 7);
    EXPECT_EQ(handler.dispatchLine("#BESTPOS without fields\r\n"), 7);
    // A lower-case checksum is wrong: a sentence whose checksum has letters.
    std::string lower;
    for (int i = 0; i < 64 && lower.empty(); ++i)
    {
        std::string good = withChecksum("$PQRVR,XYZ," + std::to_string(i));
        const size_t star = good.find('*');
        std::string low = good;
        low[star + 1] = char(std::tolower(static_cast<unsigned char>(low[star + 1])));
        low[star + 2] = char(std::tolower(static_cast<unsigned char>(low[star + 2])));
        if (low != good)
            lower = low;
    }
    ASSERT_FALSE(lower.empty());
    EXPECT_EQ(handler.dispatchLine(lower.c_str()), 1);
    EXPECT_EQ(lines().size(), 1u);
    KxrLinkIC::install(nullptr);
    EXPECT_EQ(link.parsed, (std::vector<std::string>{"XYZ:1|2", "ACK,SET:0", "ACK,POS:5|6", "BESTPOS:a|b|c",
                                                      "BESTPOS:"}));
    EXPECT_EQ(link.asked, (std::vector<std::string>{"XYZ", "ACK,SET", "BESTPOS", "BESTPOS"}));
    EXPECT_EQ(link.signals, 1);
}

TEST(DispatcherRules, RequestParsingNumericTestAndSupport)
{
    struct
    {
        const char* line;
        bool ok;
        int id;
        const char* transaction;
        std::vector<std::string> arguments;
    } requests[] = {
        {"%F1Q,5000:1,2\r\n", true, 5000, "0", {"1", "2"}},
        {"%F1Q,5000,77:\r\n", true, 5000, "77", {}},
        {"%F1Q,5000,:x\r\n", true, 5000, "", {"x"}},
        {"%F1Q,10100:AB,C\r\n", true, 10100, "0", {"AB,C\r\n"}},
        {"%R1Q,1008:\"ABC\"\r\n", true, 1008, "0", {"\"ABC\"\r\n"}},
        {"%F1Q,abc:1\n", true, 0, "0", {"1"}},
        {"%F1Q,12:1", false, 0, "", {}},
        {"%F1Q,:1\r\n", false, 0, "", {}},
        {"%F1Q,12\r\n", false, 0, "", {}},
        {"%F1Q,1:a,,,b\r\n", false, 0, "", {}},
        {"%R1Q,5002,17:\r\n", true, 5002, "17", {}},
        // Signed 32 bits, no more: an id beyond them is no id.
        {"%F1Q,2147483647:\r\n", true, 2147483647, "0", {}},
        {"%F1Q,-2147483648,3:\r\n", true, -2147483647 - 1, "3", {}},
        {"%F1Q,2147483648:\r\n", false, 0, "", {}},
        {"%F1Q,-2147483649:\r\n", false, 0, "", {}},
        {"%F1Q,4294972299:\r\n", false, 0, "", {}},
        {"%R1Q,4294972298,5:\r\n", false, 0, "", {}},
        {"%F1Q,99999999999999999999999999:\r\n", false, 0, "", {}},
    };
    for (const auto& r : requests)
    {
        SCOPED_TRACE(r.line);
        int32_t id = -99;
        std::string transaction;
        FComMsgHandler::ArgumentsT arguments;
        ASSERT_EQ(FComMsgHandler::parseRequest(r.line, id, transaction, arguments), r.ok);
        if (r.ok)
        {
            EXPECT_EQ(id, r.id);
            EXPECT_EQ(transaction, r.transaction);
            EXPECT_EQ(arguments, r.arguments);
        }
    }
    const struct
    {
        const char* text;
        bool numeric;
    } numbers[] = {{"", true},     {"5", true},    {"-5", true},  {"+5.25", true}, {"1.", true},
                   {".5", false},  {"1.2.3", false}, {"+", false}, {"-", false},    {"1e5", false},
                   {"-.5", false}, {"12a", false}, {" 1", false}};
    for (const auto& n : numbers)
        EXPECT_EQ(FComMsgHandler::isNumericText(n.text), n.numeric) << n.text;
    EXPECT_TRUE(FComMsgHandler::checkNmeaChecksum(withChecksum("$PQRVR,A,B").c_str()));
    EXPECT_FALSE(FComMsgHandler::checkNmeaChecksum("$PQRVR,A,B*00"));
    EXPECT_FALSE(FComMsgHandler::checkNmeaChecksum("$PQRVR,A,B\r\n"));
    EXPECT_EQ(FComMsgHandler::parseDecimalDigits("0123456789", 10), 123456789u);
    EXPECT_EQ(FComMsgHandler::parseDecimalDigits("670", 2), 67u);
    ScriptedPortC notSerial;
    EXPECT_FALSE(FComMsgHandler::applyPortSettings(&notSerial, 0, 8, 19200));
}

// Mended: an id of 2^32 + 5003 was served as 5003, and 65 arguments
// answered 1001. An id beyond 32 bits fails the parse like any malformed
// request (1001; a "%R1Q," one is left to the dispatcher). A long argument
// list is well formed: the handler judges its count, as it does any other
// (1002 where it takes a fixed count; served where it takes any).
TEST_F(Dispatcher, RequestIdsBeyond32BitsAreRefusedAndLongArgumentListsReachTheirHandlers)
{
    std::string many;
    for (int i = 0; i < 65; ++i)
        many += (i == 0 ? "" : ",") + std::to_string(i);
    // 5003 takes any arguments: the serial number, whatever the flash holds.
    const std::string serial = exchange("%F1Q,5003,4:\r\n");
    ASSERT_EQ(serial.rfind("%F1P,0,4:", 0), 0u) << serial;
    struct
    {
        std::string line;
        std::string reply;
        std::vector<std::string> events;
    } cases[] = {
        {"%F1Q,4294972299:", "%F1P,0,0:1001\r\n", {}},
        {"%F1Q,4294972299,7:", "%F1P,0,0:1001\r\n", {}},
        {"%F1Q,-4294962293:", "%F1P,0,0:1001\r\n", {}},
        {"%R1Q,4294972298:", "", {"%R1Q,4294972298:"}},
        {"%F1Q,12007:" + many, "%F1P,0,0:1002\r\n", {}},
        {"%F1Q,11011:" + many, "%F1P,0,0:1002\r\n", {}},
        {"%F1Q,5003,4:" + many, serial, {}},
        {"%F1Q,4711:" + many, "%F1P,0,0:1001\r\n", {}},
        {"%F1Q,5003:" + many + ",", "%F1P,0,0:1001\r\n", {}},
        {"SET/PPM/" + many, "@E103\r\n", {}},
        {"GET/PPM/" + many, "0.000000\r\n", {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.line.substr(0, 40));
        EXPECT_EQ(exchange(c.line + "\r\n"), c.reply);
        EXPECT_EQ(lines(), c.events);
    }
    EXPECT_EQ(value(525), 0.0);
    EXPECT_FALSE(m_tmc->hasPendingRequest());
    int32_t id = 0;
    std::string transaction;
    FComMsgHandler::ArgumentsT arguments;
    ASSERT_TRUE(FComMsgHandler::parseRequest(("%F1Q,5003:" + many + "\r\n").c_str(), id, transaction, arguments));
    ASSERT_EQ(arguments.size(), 65u);
    EXPECT_EQ(arguments.back(), "64");
}

using RpcListener = RemoteFixture;

TEST_F(RpcListener, HandlersAnswerTheirRequestsByteForByte)
{
    setValue(21, 1.25);
    setValue(22, 1.5);
    struct
    {
        const char* line;
        const char* reply;
    } cases[] = {
        {"%R1Q,5002:\r\n", "%R1P,0,0:0\r\n"},
        {"%R1Q,5002,17:\r\n", "%R1P,0,17:0\r\n"},
        {"%R1Q,0:\r\n", "%R1P,0,0:0\r\n"},
        {"%R1Q,2006,x:1,2\r\n", "%R1P,0,x:0\r\n"},
        {"%R1Q,3002:\r\n", "%R1P,0,0:0\r\n"},
        {"%R1Q,113:\r\n", "%R1P,0,0:0,1\r\n"},
        {"%R1Q,1008:ABC\r\n", "%R1P,0,0:0\r\n"},
        {"%R1Q,2105:\r\n", "%R1P,0,0:0,1.250000000000000,1.500000000000000,0,0,0,0,0,0,1,0,0,0,0,0,0,1,"
                           "0.000000000000000,0.000000000000000,0,0\r\n"},
        {"%R1Q,2045:\r\n", "%R1P,0,0:0,1.250000000000000,1.500000000000000,0,0,0,0,0,0,1,0,0,0,0,0,0,1,"
                           "0.000000000000000,0.000000000000000,0,0\r\n"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(exchange(c.line), c.reply) << c.line;
        EXPECT_TRUE(lines().empty()) << c.line;
    }
    EXPECT_FALSE(m_tmc->hasPendingRequest()) << "an argument without quotes sends nothing";
    // Eight characters or fewer are never taken; pieces wait for the line end.
    EXPECT_EQ(exchange("%R1Q,0\r\n"), "");
    EXPECT_EQ(lines(), std::vector<std::string>{"%R1Q,0"});
    EXPECT_EQ(exchange("%R1Q,5002"), "");
    EXPECT_EQ(exchange(":\r\n"), "%R1P,0,0:0\r\n");
}

TEST_F(RpcListener, RawEdmCommandAndItsAnswer)
{
    // Text outside the outermost quotes is ignored; inner quotes stay.
    EXPECT_EQ(exchange("%R1Q,1008:x\"AB\"C\"y\r\n"), "%R1P,0,0:0\r\n");
    TmcRequestT request;
    ASSERT_TRUE(m_tmc->takeRequest(request));
    EXPECT_EQ(request.kind, TMC_KIND_TEXT);
    EXPECT_EQ(request.slot, 1);
    EXPECT_STREQ(request.text, "AB\"C\r\n");

    // The EDM's answer arrives while 1009 waits.
    EXPECT_EQ(exchange("%R1Q,1008:\"XY\"\r\n"), "%R1P,0,0:0\r\n");
    ASSERT_TRUE(m_tmc->takeRequest(request));
    const uint32_t othersWaiting = plat::detail::timedWaitCount();
    auto answer = std::async(std::launch::async, [&] {
        EXPECT_TRUE(eventually([&] { return plat::detail::timedWaitCount() > othersWaiting; }));
        TmcSlotRecordT record;
        record.request = request;
        std::strcpy(record.result.text, "XY\r\n");
        m_tmc->deliverReply(record);
    });
    EXPECT_EQ(exchange("%R1Q,1009:\r\n"), "%R1P,0,0:0,\"XY\"\r\n");
    answer.get();

    // No answer within 15 s (on the manual clock).
    plat::ManualClockC clock;
    plat::ClockC::install(&clock);
    ASSERT_TRUE(m_tmc->queueEdmText("XY\r\n", 1));
    auto waiting = std::async(std::launch::async, [&] { return exchange("%R1Q,1009,9:\r\n"); });
    while (waiting.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
        clock.advance(1000);
    EXPECT_EQ(waiting.get(), "%R1P,0,9:6,\"\"\r\n");
    plat::ClockC::install(nullptr);
}

TEST_F(RpcListener, RawEdmLinesAndAnswersAreRefusedOffTheCableAndUsbWhateverTheFamily)
{
    // The EDM's answer to a line the cable sent waits to be read.
    ASSERT_TRUE(m_tmc->queueEdmText("EDM,GET,MAFV:0\r\n", 1));
    TmcSlotRecordT record;
    ASSERT_TRUE(m_tmc->takeRequest(record.request));
    std::strcpy(record.result.text, "MAFV,4711\r\n");
    m_tmc->deliverReply(record);
    // The radio channel listens as the cable does; what only the cable and
    // USB serve is refused there in either family, reaches no EDM and reads
    // none of its answers.
    m_channel->msgHandler().setWiredChannel(false);
    struct
    {
        const char* line;
        const char* reply;
    } const cases[] = {
        {"%R1Q,1008:\"EDM,GET,MAFV:0\"\r\n", "%R1P,0,0:1001\r\n"},
        {"%R1Q,1008,5:\"EDM,GET,MAFV:0\"\r\n", "%R1P,0,5:1001\r\n"},
        {"%F1Q,1008:\"EDM,GET,MAFV:0\"\r\n", "%F1P,0,0:1001\r\n"},
        {"%R1Q,1009:\r\n", "%R1P,0,0:1001\r\n"},
        {"%R1Q,1009,6:\r\n", "%R1P,0,6:1001\r\n"},
        {"%F1Q,1009:\r\n", "%F1P,0,0:1001\r\n"},
        {"%F1Q,1009,7:\r\n", "%F1P,0,0:1001\r\n"},
        // What every channel serves stays served.
        {"%R1Q,5002,3:\r\n", "%R1P,0,3:0\r\n"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(exchange(c.line), c.reply) << c.line;
        TmcRequestT request;
        EXPECT_FALSE(m_tmc->takeRequest(request)) << c.line;
        EXPECT_TRUE(lines().empty()) << c.line;
    }
    EXPECT_EQ(traceCount("request 1008 refused"), 3);
    EXPECT_EQ(traceCount("request 1009 refused"), 4);
    // On the cable both are served: the answer waited for it.
    m_channel->msgHandler().setWiredChannel(true);
    EXPECT_EQ(exchange("%R1Q,1009:\r\n"), "%R1P,0,0:0,\"MAFV,4711\"\r\n");
    EXPECT_EQ(exchange("%R1Q,1008:\"EDM,GET,MAFV:0\"\r\n"), "%R1P,0,0:0\r\n");
    TmcRequestT request;
    ASSERT_TRUE(m_tmc->takeRequest(request));
    EXPECT_STREQ(request.text, "EDM,GET,MAFV:0\r\n");
}
} // namespace
