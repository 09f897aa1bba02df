// The channel's framing, replies, cutting of the received bytes and the
// holder of the reply channel, on a scripted port.
#include <gtest/gtest.h>

#include "ChannelFixture.h"

#include <memory>
#include "devices/channels/ComChannelHolderC.h"
#include "devices/channels/ComChannelHolderIC.h"

namespace
{
using ComChannel = ChannelFixture;

TEST_F(ComChannel, SendTextEndsEveryTextWithOneLineEnd)
{
    struct CaseT
    {
        const char* text;
        const char* sent;
    };
    const CaseT cases[] = {
        {"", "\r\n"},
        {"ab", "ab\r\n"},
        {"ab\r\n", "ab\r\n"},
        {"a\r", "a\r\r\n"},
        {"\r\n", "\r\n\r\n"}, // shorter than 3: always gets one
        {"abc\n", "abc\n\r\n"},
    };
    for (const CaseT& c : cases)
    {
        auto* port = new ScriptedPortC;
        ScriptedChannelC channel(port);
        EXPECT_EQ(channel.sendText(c.text), ComChannelC::SEND_OK) << c.text;
        EXPECT_EQ(port->written, c.sent) << c.text;
    }
    auto* refusing = new ScriptedPortC;
    refusing->accepting = false;
    ScriptedChannelC channel(refusing);
    EXPECT_EQ(channel.sendText("x"), ComChannelC::SEND_FAILED);
}

TEST_F(ComChannel, BuildReplyFramesTheResultCodeAndTheText)
{
    struct CaseT
    {
        const char* text;
        long code;
        const char* reply;
    };
    const CaseT cases[] = {
        {nullptr, 0, "%F1P,0,0:0\r\n"},
        {"x", 3, "%F1P,0,0:3,x\r\n"},
        {"1,2\r\n", 0, "%F1P,0,0:0,1,2\r\n"},
        {"", 1001, "%F1P,0,0:1001,\r\n"},
        {"v\r", 5, "%F1P,0,0:5,v\r\r\n"},
    };
    for (const CaseT& c : cases)
    {
        auto* port = new ScriptedPortC;
        ScriptedChannelC channel(port);
        channel.buildReply(c.text, c.code);
        EXPECT_EQ(channel.replyText(), c.reply);
        EXPECT_EQ(channel.flushReply(), ComChannelC::SEND_OK);
        EXPECT_EQ(port->written, c.reply);
        EXPECT_EQ(channel.replyText(), "") << "flushed replies are cleared";
    }
}

TEST_F(ComChannel, ALineIsDispatchedOnceItsLineEndArrivesAndTwoInOneReadStayOneLine)
{
    auto* port = new ScriptedPortC;
    ScriptedChannelC channel(port);
    port->reads = {"SUR", "V,1", "2\r\n"};
    channel.receiveOnce();
    channel.receiveOnce();
    EXPECT_TRUE(lines().empty()) << "no line end yet";
    EXPECT_EQ(channel.receivedLength(), 6u);
    channel.receiveOnce();
    EXPECT_EQ(lines(), std::vector<std::string>{"SURV,12"});
    EXPECT_EQ(channel.receivedLength(), 0u);

    // Two requests in one read are one line (peers rely on it).
    port->reads = {"a1\r\nb2\r\n"};
    channel.receiveOnce();
    EXPECT_EQ(lines(), std::vector<std::string>{"a1\r\nb2"});

    // A line end split over two reads.
    port->reads = {"x\r", "\n"};
    channel.receiveOnce();
    EXPECT_TRUE(lines().empty());
    channel.receiveOnce();
    EXPECT_EQ(lines(), std::vector<std::string>{"x"});
    EXPECT_TRUE(messages().empty());
}

TEST_F(ComChannel, AFullBufferWithoutLineEndIsDroppedWithOneMessageAndOneTrace)
{
    auto* port = new ScriptedPortC;
    ScriptedChannelC channel(port);
    port->reads = {std::string(3072, 'k')};
    channel.receiveOnce();
    EXPECT_EQ(channel.receivedLength(), 3072u) << "one short of the capacity stays";
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(traceCount("Test buffer overloaded"), 0);

    port->reads = {"kk"};
    channel.receiveOnce();
    EXPECT_EQ(channel.receivedLength(), 0u);
    EXPECT_EQ(messages(), std::vector<int>{EVENT_RX_OVERFLOW});
    EXPECT_EQ(traceCount("Test buffer overloaded"), 1);
    EXPECT_TRUE(lines().empty());
    EXPECT_EQ(std::string(channel.received()), "") << "cleared to zeros";

    // The byte left in the port starts the next request.
    channel.receiveOnce();
    EXPECT_EQ(channel.receivedLength(), 1u);
}

TEST_F(ComChannel, ALineTooLongIsDroppedUpToItsLineEndAndAnsweredOnce)
{
    // However the line is cut and however long its rest: one answer when its
    // line end comes, nothing of it reaches the application, and what
    // follows it is a line again.
    for (const std::vector<std::string>& reads : std::vector<std::vector<std::string>>{
             {std::string(20000, '7') + "\r\nGET/X\r\n"},
             {std::string(3073, '7'), std::string(500, '7'), "\r", "\nGET/X\r\n"},
             {std::string(7000, '7'), std::string(3073, '7') + "\r\n", "GET/X\r\n"}})
    {
        auto* port = new ScriptedPortC;
        ScriptedChannelC channel(port);
        for (const std::string& read : reads)
            channel.takeBytes(read.data(), static_cast<unsigned long>(read.size()));
        EXPECT_EQ(port->written, "@E174\r\n@E114\r\n");
        EXPECT_TRUE(lines().empty());
        EXPECT_FALSE(messages().empty());
    }
}

TEST_F(ComChannel, BytesLostBetweenTakesAreAnsweredOnceAsTooLong)
{
    // What was taken, what was lost after it, what came next: the replies
    // and the lines the application got. A line with lost bytes never
    // reaches it, in part or whole; one loss is answered once, however many
    // lines it cut or held; a loss of empty lines is not.
    struct CaseT
    {
        const char* name;
        std::string before;
        std::string lost;
        std::string after;
        std::string written;
        std::vector<std::string> lines;
    };
    const std::string request = "GET/X\r\n";
    std::string flood;
    for (int i = 0; i < 1000; ++i)
        flood += "%R1Q,5002:\r\n";
    const CaseT cases[] = {
        {"the middle of a line", "%R1Q,5", "003:77", "77\r\n" + request, "@E174\r\n@E114\r\n", {}},
        {"its line end", "%R1Q,5003:", "77\r\n", request, "@E174\r\n@E114\r\n", {}},
        {"only its line end", "%R1Q,5003:", "\n", request, "@E174\r\n@E114\r\n", {}},
        {"a line's head", request, "%R1Q,50", "03:\r\n" + request, "@E114\r\n@E174\r\n@E114\r\n", {}},
        {"whole lines", "%R1Q", "1:\r\nA\r\n\r\nB\r\n", request, "@E174\r\n@E114\r\n", {}},
        {"a flood of whole lines", "", flood, request, "@E174\r\n@E114\r\n", {}},
        {"a whole line and a head", "", "A\r\n%R1", "Q,5003:\r\n" + request, "@E174\r\n@E114\r\n", {}},
        {"a cut line, a flood and a head", "%R1Q", "1:\r\n" + flood + "%R1", "Q,5003:\r\n" + request,
         "@E174\r\n@E114\r\n", {}},
        {"empty lines only", "", "\r\n\r\n", request, "@E114\r\n", {}},
        {"a line too long already", std::string(4000, '7'), "777", "7\r\n" + request, "@E174\r\n@E114\r\n",
         {}},
        {"a line too long, its end", std::string(4000, '7'), "7\r\n", request, "@E174\r\n@E114\r\n", {}},
        {"after a whole line", "TEXT\r\n", "\r\n", "TEXT2\r\n", "", {"TEXT", "TEXT2"}},
    };
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto* port = new ScriptedPortC;
        ScriptedChannelC channel(port);
        channel.takeBytes(c.before.data(), static_cast<unsigned long>(c.before.size()));
        ComChannelC::LostBytesT lost;
        // Lost in two drops, as payloads are.
        const size_t half = c.lost.size() / 2;
        lost.take(c.lost.data(), static_cast<unsigned long>(half));
        lost.take(c.lost.data() + half, static_cast<unsigned long>(c.lost.size() - half));
        channel.takeLost(lost);
        channel.takeBytes(c.after.data(), static_cast<unsigned long>(c.after.size()));
        EXPECT_EQ(port->written, c.written);
        EXPECT_EQ(lines(), c.lines);
    }
}

TEST_F(ComChannel, ARequestThatFillsTheBufferWithItsLineEndIsDispatched)
{
    auto* port = new ScriptedPortC;
    ScriptedChannelC channel(port);
    port->reads = {std::string(3071, 'z') + "\r\n"};
    channel.receiveOnce();
    std::vector<std::string> got = lines();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], std::string(3071, 'z'));
    EXPECT_TRUE(messages().empty());
}

TEST_F(ComChannel, RepliesGoToTheChannelOfTheLastLine)
{
    ComChannelHolderC* holder = ComChannelHolderC::getInstance();
    ComChannelHolderIC::install(holder);
    holder->setChannel(nullptr);
    EXPECT_EQ(holder->send("lost"), ComChannelHolderC::RC_NO_CHANNEL);

    auto* portA = new ScriptedPortC;
    auto* portB = new ScriptedPortC;
    {
        ScriptedChannelC a(portA);
        ScriptedChannelC b(portB);
        portA->reads = {"M/WI11\r\n"};
        a.receiveOnce();
        EXPECT_EQ(holder->send("first"), 0);
        portB->reads = {"M/WI12\r\n"};
        b.receiveOnce();
        EXPECT_EQ(ComChannelHolderIC::instance()->send("second"), 0);
        EXPECT_EQ(portA->written, "first\r\n");
        EXPECT_EQ(portB->written, "second\r\n");
        lines();
    }
    // The current channel was freed: no reply goes to it.
    EXPECT_EQ(holder->channel(), nullptr);
    EXPECT_EQ(holder->send("late"), ComChannelHolderC::RC_NO_CHANNEL);
    ComChannelHolderIC::install(nullptr);
}

// The application's side of two links at once: what it takes and where its
// replies go (the device interface does the same with the holder's slot).
class TwoLinks : public ChannelFixture
{
protected:
    void SetUp() override
    {
        ChannelFixture::SetUp();
        m_holder = ComChannelHolderC::getInstance();
        ComChannelHolderIC::install(m_holder);
        m_holder->setChannel(nullptr);
    }
    void TearDown() override
    {
        a.reset();
        b.reset();
        ComChannelHolderIC::install(nullptr);
        ComChannelHolderC::destroyInstance();
        ChannelFixture::TearDown();
    }
    void arrive(ScriptedChannelC& channel, ScriptedPortC* port, const std::string& text)
    {
        port->reads.push_back(text);
        channel.receiveOnce();
    }
    // The next line the application takes, empty when none waits for it.
    std::string take()
    {
        m_holder->lineHandled();
        char buf[256] = {};
        uint32_t link = 0;
        if (EventMgrC::getInstance()->receiveRS232Message(buf, sizeof buf, nullptr, &link) != 0)
            return "";
        m_holder->lineTaken(link);
        return buf;
    }

    ComChannelHolderC* m_holder = nullptr;
    ScriptedPortC* portA = new ScriptedPortC;
    ScriptedPortC* portB = new ScriptedPortC;
    std::unique_ptr<ScriptedChannelC> a = std::make_unique<ScriptedChannelC>(portA);
    std::unique_ptr<ScriptedChannelC> b = std::make_unique<ScriptedChannelC>(portB);
};

TEST_F(TwoLinks, AReplyGoesToTheLinkWhoseLineItAnswersAndAnExchangeKeepsItsLink)
{
    // Both lines arrive before the application takes the first: each reply
    // still goes to its own link, and a line of another link that arrives
    // while one is handled does not move it.
    arrive(*a, portA, "JOB/CONF\r\n");
    arrive(*b, portB, "CODE/CONF\r\n");
    EXPECT_EQ(take(), "JOB/CONF");
    arrive(*b, portB, "b\r\n");
    EXPECT_EQ(m_holder->send("JOBS,1"), 0);

    // The answer opened an exchange of several lines with A: B's waiting
    // line stays aside, A's next lines come through and get the replies.
    m_holder->holdLink(true);
    EXPECT_EQ(take(), "");
    arrive(*b, portB, "SURV,7\r\n");
    arrive(*a, portA, "?\r\n");
    EXPECT_EQ(take(), "?");
    EXPECT_EQ(m_holder->send("JOBS,2"), 0);
    EXPECT_EQ(take(), "");
    m_holder->holdLink(false);

    // Its end lets B's lines through in their order, each answered on B.
    EXPECT_EQ(take(), "CODE/CONF");
    EXPECT_EQ(m_holder->send("CODES,1"), 0);
    EXPECT_EQ(take(), "SURV,7");
    EXPECT_EQ(take(), "");

    EXPECT_EQ(portA->written, "JOBS,1\r\nJOBS,2\r\n");
    // The probe B sent meanwhile was answered on B by its own channel.
    EXPECT_EQ(portB->written, "?\r\nCODES,1\r\n");
}

TEST_F(TwoLinks, WithNoLineInHandTheLatestLineChoosesAndAFreedLinksLinesAnswerNowhere)
{
    arrive(*a, portA, "a\r\n");
    EXPECT_EQ(m_holder->send("to A"), 0);
    arrive(*b, portB, "b\r\n");
    EXPECT_EQ(m_holder->send("to B"), 0);
    EXPECT_EQ(portA->written, "?\r\nto A\r\n");
    EXPECT_EQ(portB->written, "?\r\nto B\r\n");

    arrive(*b, portB, "LATE\r\n");
    b.reset();
    EXPECT_EQ(take(), "LATE");
    EXPECT_EQ(m_holder->send("nowhere"), ComChannelHolderC::RC_NO_CHANNEL);
}

TEST_F(ComChannel, WithoutAPortEveryOperationFails)
{
    ScriptedChannelC channel(nullptr);
    unsigned long n = 5;
    char b = 0;
    EXPECT_FALSE(channel.read(&b, 1, n));
    EXPECT_EQ(n, 0u);
    EXPECT_FALSE(channel.write(&b, 1, n));
    EXPECT_FALSE(channel.purge());
    EXPECT_FALSE(channel.isPortOpen());
    EXPECT_EQ(channel.sendText("x"), ComChannelC::SEND_FAILED);
    EXPECT_TRUE(channel.init());
    EXPECT_FALSE(channel.start()) << "the base has no reader";
    EXPECT_TRUE(channel.stop());
}
} // namespace
