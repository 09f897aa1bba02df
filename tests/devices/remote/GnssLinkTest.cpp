// GNSS sentences, answers and the KXR command link: the builders and
// handlers on their own, then answers through a channel's dispatcher into
// the real link.
#include "RemoteFixture.h"

#include "devices/gnss/GnssAnswerTableC.h"
#include "devices/gnss/GnssBuilderTableC.h"
#include "devices/gnss/KxrLinkC.h"
#include "devices/gnss/NmeaChecksum.h"
#include "devices/wireless/BTMasterMgrIC.h"
#include "platform/DebugOutput.h"
#include "platform/ManualClockC.h"
#include "support/ClockPumpC.h"

#include <cstdio>
#include <cstring>
#include <mutex>

namespace
{
// Completes a sentence body: appendNmeaChecksum adds the star, two hex digits and CR LF to a copy.
// The digits are the exclusive or of the characters after the '$': for "$PQRVS,CNF,base" the
// running value ends at 08.
std::string gnssSentence(const std::string& body)
{
    std::string s = body;
    appendNmeaChecksum(s);
    return s;
}

// Each key and type is built into a prefilled buffer and compared as a whole string. Type 1 gives
// a "$PQRVS" sentence and type 2 a "$PQRVQ" one; a known key with a type that has no body still
// counts as built.
TEST(GnssSentences, BuildersWriteTheTableSentencesWithChecksumAndLineEnd)
{
    const struct
    {
        const char* key;
        unsigned char type;
        const char* sentence;
    } cases[] = {
        {"CNF", 1, "$PQRVS,CNF,base*08\r\n"},
        {"CNF", 2, "$PQRVQ,CNF,0,200*31\r\n"},
        {"INF", 2, "$PQRVQ,INF,0,200,0,5*3E\r\n"},
        {"CTL", 1, "$PQRVS,CTL,128,0*2A\r\n"},
        {"CTL", 2, "$PQRVQ,CTL,0,200,128*36\r\n"},
        // No body: only the checksum part of an empty text.
        {"INF", 1, "*00\r\n"},
        {"CNF", 3, "*00\r\n"},
        {"CTL", 0, "*00\r\n"},
    };
    GnssBuilderTableC table;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.type));
        GnssSentenceBufferT owner;
        // Filled to the last byte with no terminator, so the comparison holds only if the builder
        // ends the text itself.
        std::memset(owner.text, 'x', sizeof owner.text);
        // The result tells only that the key has a builder: it is 1 for the bodiless "*00" cases
        // too.
        EXPECT_EQ(callGnssBuilder(table, owner, c.key, c.type), 1);
        EXPECT_STREQ(owner.text, c.sentence);
    }
    // A key without a builder leaves the buffer as it was.
    GnssSentenceBufferT owner;
    std::strcpy(owner.text, "before");
    EXPECT_EQ(callGnssBuilder(table, owner, "BESTPOS", 2), 0);
    EXPECT_STREQ(owner.text, "before");
    // Exclusive or over no characters is 0, hence the "*00" of the bodiless sentences above.
    std::string empty;
    appendNmeaChecksum(empty);
    EXPECT_EQ(empty, "*00\r\n");
}

// Hands character pointers of the caller's strings to the list. The strings therefore live in the
// caller and are not temporaries of this function.
FieldListC gnssFields(std::vector<std::string>& texts)
{
    FieldListC list;
    for (std::string& t : texts)
        list.append(t.c_str());
    return list;
}

// A result of 0 stands both for an answer judged bad and for a type without a handler. For INF the
// field count decides: 12 fields give 0, 13 give 1. For an acknowledgement the first field must be
// "0", and further fields do not matter.
TEST(GnssSentences, HandlersJudgeAnswersAndNeverReadPastTheirFields)
{
    const struct
    {
        const char* type;
        std::vector<std::string> fields;
        int result;
    } cases[] = {
        {"ACK,CNF", {"0"}, 1},
        {"ACK,CNF", {"1"}, 0},
        {"ACK,CNF", {"0", "x"}, 1},
        // Mended: an acknowledgement without fields is read as no success.
        {"ACK,INF", {}, 0},
        {"ACK,CNF", {}, 0},
        {"ACK,INF", {"0"}, 1},
        {"ACK,INF", {"text"}, 0},
        {"INF", std::vector<std::string>(12, "f"), 0},
        {"INF", std::vector<std::string>(13, "f"), 1},
        {"INF", {}, 0},
        {"CNF", {}, 1},
        {"BESTPOS", {}, 1},
        {"BESTPOS", {"SOL_COMPUTED"}, 1},
        // No handler: the position acknowledgement, control answers.
        {"ACK,POS", {"0"}, 0},
        {"CTL", {"128", "0"}, 0},
        {"ACK,CTL", {"0"}, 0},
        {"ACK", {"0"}, 0},
        {"", {}, 0},
    };
    GnssAnswerTableC table;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.type) + " with " + std::to_string(c.fields.size()) + " fields");
        // The case is const and gnssFields takes a changeable reference, so the fields are copied.
        // The copy also outlives the list for the length of the call.
        std::vector<std::string> texts = c.fields;
        EXPECT_EQ(parseGnssLine(table, c.type, gnssFields(texts)), c.result);
    }
    // 7 is neither of the values the function stores, so a flag left alone can be told from a flag
    // set to 0 or 1.
    int flag = 7;
    EXPECT_EQ(readGnssAckCode("INF", "0", flag), 0);
    EXPECT_EQ(flag, 7);
    EXPECT_EQ(readGnssAckCode("ACK,CNF", "0", flag), 1);
    EXPECT_EQ(flag, 1);
    // The return value says that the type is an acknowledgement, the flag what it acknowledges.
    // "12" is not "0", so the flag falls from 1 to 0 while the result stays 1.
    EXPECT_EQ(readGnssAckCode("ACK,CNF", "12", flag), 1);
    EXPECT_EQ(flag, 0);
}

// A Bluetooth master that takes what the KXR worker writes while "connected".
class KxrPeripheralD : public BTMasterMgrIC
{
public:
    bool start(const char*) override { return true; }
    bool stop() override { return true; }
    bool searchPeripheral(char*, unsigned char*) override { return false; }
    bool connectPeripheral(char*, int) override { return false; }
    // Refuses while not connected and then records nothing, so written holds just the text of
    // accepted sends, joined in order.
    bool sendToPeripheral(const char* text, size_t length) override
    {
        if (!connected)
            return false;
        written.append(text, length);
        return true;
    }
    // Starts false: a test has to switch it on before a sentence can get through.
    bool connected = false;
    std::string written;
};

// Makes m_link the installed command link for the time of one test, so that answers dispatched on
// the fixture's channel find it. It is taken out again before the channel and the managers are
// torn down.
class GnssLink : public RemoteFixture
{
protected:
    void SetUp() override
    {
        RemoteFixture::SetUp();
        KxrLinkIC::install(&m_link);
    }
    void TearDown() override
    {
        KxrLinkIC::install(nullptr);
        RemoteFixture::TearDown();
    }
    // Goes straight to the dispatcher, past the port and the line reader, so the line arrives
    // exactly as given, with or without its CR LF.
    int dispatch(const std::string& line) { return m_channel->msgHandler().dispatchLine(line.c_str()); }
    KxrLinkC m_link;
};

// The dispatcher's result alone does not tell an accepted answer from an ordinary line, as both
// may give 1. The test therefore also looks at whether a text-line event was made.
TEST_F(GnssLink, RecognisedAnswersReachTheirHandlersOthersAreOrdinaryLines)
{
    // Thirteen fields, A to M, the fewest the INF handler accepts in the table test; the second
    // case stops at L and gets 0.
    const std::string info = gnssSentence("$PQRVR,INF,A,B,C,D,E,F,G,H,I,J,K,L,M");
    // Tries bodies until lowercasing changes the checksum. The first already does: "$PQRVR,CNF,0"
    // sums to 2C, which becomes "2c".
    const std::string lower = [] {
        // A body whose checksum has a letter, written in lowercase.
        for (int i = 0;; ++i)
        {
            std::string s = gnssSentence("$PQRVR,CNF," + std::to_string(i));
            const size_t star = s.find('*');
            std::string low = s;
            low[star + 1] = char(std::tolower(static_cast<unsigned char>(s[star + 1])));
            low[star + 2] = char(std::tolower(static_cast<unsigned char>(s[star + 2])));
            if (low != s)
                return low;
        }
    }();
    std::string noLineEnd = gnssSentence("$PQRVR,CNF,base");
    // Drops the CR LF and keeps the checksum, so the missing line end is the one thing that
    // differs from a good answer.
    noLineEnd.resize(noLineEnd.size() - 2);
    // 11 characters of head, 250 of text and 5 of checksum and line end make 266.
    std::string overLong = gnssSentence("$PQRVR,CNF," + std::string(250, 'a'));
    const struct
    {
        std::string line;
        int result;
        // True where the line must come out as a text-line event. The form decides, not the sum:
        // "*00" on the ACK,POS line is still taken as an answer, although its text sums to 4E.
        bool ordinary;
    } cases[] = {
        {info, 1, false},
        {gnssSentence("$PQRVR,INF,A,B,C,D,E,F,G,H,I,J,K,L"), 0, false},
        {gnssSentence("$PQRVR,ACK,CNF,0"), 1, false},
        {gnssSentence("$PQRVR,ACK,CNF,1"), 0, false},
        {gnssSentence("$PQRVR,ACK,INF"), 0, false},
        {gnssSentence("$PQRVR,CTL,128,0"), 0, false},
        {"$PQRVR,ACK,POS,0*00\r\n", 0, false},
        {"#BESTPOSA,COM1,0;SOL_COMPUTED,SINGLE,1,2*deadbeef\r\n", 1, false},
        {"#BESTPOSA without fields or checksum\r\n", 1, false},
        {lower, 1, true},
        {noLineEnd, 1, true},
        // Mended: an answer longer than 255 characters is no answer.
        {overLong, 1, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(dispatch(c.line), c.result);
        // The ordinary cases follow one another and each expects exactly one event, so lines() has
        // to empty what it returns.
        EXPECT_EQ(lines().size(), c.ordinary ? 1u : 0u);
    }
}

// The third argument says whether the command's key becomes the awaited type. The queue and the
// awaited type are checked after each send, then the queue is emptied to show its order.
TEST_F(GnssLink, SendingQueuesBuiltSentencesAndSetsTheAwaitedType)
{
    // Without a builder nothing is queued, and the awaited type stays empty even though the flag
    // is 1.
    EXPECT_EQ(m_link.sendCommand("BESTPOS", 2, 1), 0);
    EXPECT_EQ(m_link.queued(), 0u);
    EXPECT_EQ(m_link.expectedType(), "");
    EXPECT_EQ(m_link.sendCommand("CNF", 2, 0), 1);
    EXPECT_EQ(m_link.expectedType(), "") << "flag 0 leaves the awaited type";
    EXPECT_EQ(m_link.sendCommand("INF", 2, 1), 1);
    EXPECT_EQ(m_link.expectedType(), "INF");
    EXPECT_EQ(m_link.sendCommand("CTL", 1, 0), 1);
    EXPECT_EQ(m_link.expectedType(), "INF");
    // First in, first out, and the refused BESTPOS left no gap.
    const char* sentences[] = {"$PQRVQ,CNF,0,200*31\r\n", "$PQRVQ,INF,0,200,0,5*3E\r\n", "$PQRVS,CTL,128,0*2A\r\n"};
    for (const char* s : sentences)
    {
        KxrCommandT taken;
        ASSERT_TRUE(m_link.takeCommand(taken));
        EXPECT_STREQ(taken.sentence, s);
    }
    KxrCommandT none;
    EXPECT_FALSE(m_link.takeCommand(none));
}

// Runs on a manual clock, so no wait depends on real time. waitAnswer(0) asks whether a matching
// answer has already come; a success uses that answer up.
TEST_F(GnssLink, AnAwaitedAnswerOnAnyChannelEndsTheWaitOnceAndOnlyItsOwnType)
{
    plat::ManualClockC clock;
    plat::ClockC::install(&clock);
    ASSERT_EQ(m_link.sendCommand("INF", 2, 1), 1);
    // An answer before the wait: the next wait returns at once, a second
    // one times out (on the manual clock).
    EXPECT_EQ(dispatch(gnssSentence("$PQRVR,INF,A,B,C,D,E,F,G,H,I,J,K,L,M")), 1);
    EXPECT_TRUE(m_link.waitAnswer(0));
    {
        // Moves the clock while this thread sits in waitAnswer. Without it no time would pass and
        // the wait could not time out.
        ClockPumpC pump(clock, 100);
        EXPECT_FALSE(m_link.waitAnswer(2000));
        EXPECT_GE(pump.advanced(), 2000u);
    }
    // An acknowledgement is not the answer awaited, nor is another type.
    ASSERT_EQ(m_link.sendCommand("CNF", 1, 1), 1);
    dispatch(gnssSentence("$PQRVR,ACK,CNF,0"));
    dispatch(gnssSentence("$PQRVR,INF,A,B,C,D,E,F,G,H,I,J,K,L,M"));
    EXPECT_FALSE(m_link.waitAnswer(0));
    dispatch(gnssSentence("$PQRVR,CNF,base"));
    EXPECT_TRUE(m_link.waitAnswer(0));
    // The awaited type stays after a match; a position log never matches.
    dispatch(gnssSentence("$PQRVR,CNF,base"));
    EXPECT_TRUE(m_link.waitAnswer(0));
    dispatch("#BESTPOSA,COM1;a,b*00\r\n");
    EXPECT_FALSE(m_link.waitAnswer(0));
    // The clock is a local of this test, so it is taken out before it goes out of scope.
    plat::ClockC::install(nullptr);
}

// serveOnce is called directly, so each step handles one command in this thread. Its result says
// that a command was taken, not that it was sent.
TEST_F(GnssLink, TheWorkerWritesSentencesToAConnectedPeripheralAndDropsThemWithoutOne)
{
    std::mutex traceLock;
    std::vector<std::string> traces;
    plat::setDebugSink([&](const std::string& line) {
        // The sink may be called from any thread that traces, so the list is guarded.
        std::lock_guard<std::mutex> lock(traceLock);
        traces.push_back(line);
    });
    KxrPeripheralD peripheral;
    BTMasterMgrIC::install(&peripheral);
    m_link.sendCommand("INF", 2, 1);
    EXPECT_TRUE(m_link.serveOnce());
    // The INF sentence is dropped, not kept for later: after connecting, only the CTL sentence
    // appears in written.
    EXPECT_EQ(peripheral.written, "");
    peripheral.connected = true;
    m_link.sendCommand("CTL", 2, 0);
    EXPECT_TRUE(m_link.serveOnce());
    EXPECT_FALSE(m_link.serveOnce());
    EXPECT_EQ(peripheral.written, "$PQRVQ,CTL,0,200,128*36\r\n");
    BTMasterMgrIC::install(nullptr);
    // Removed before the list is read without the lock, and before the locals it refers to are
    // gone.
    plat::setDebugSink({});
    bool dropped = false;
    for (const std::string& t : traces)
        dropped = dropped || t.find("KXR INF dropped: no peripheral connected") != std::string::npos;
    EXPECT_TRUE(dropped);
    // The worker is one thread however often the link is started.
    EXPECT_TRUE(m_link.start());
    EXPECT_TRUE(m_link.start());
    EXPECT_TRUE(m_link.isWorkerRunning());
}
} // namespace
