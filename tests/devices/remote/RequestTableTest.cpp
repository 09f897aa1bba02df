// The "%F1Q," request table through a channel's reader: the real pools, the
// measurement manager, the calibration constants, the event manager's key
// capture and the data flash of a fresh root; doubles for the system utility
// (beeps, versions, power-off) and the radio module.
#include "RemoteFixture.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <future>
#include <set>
#include <sstream>

#include "devices/SPLMgr/DataFlashMgr.h"
#include "devices/SystemUtility/KeyMonitorC.h"
#include "devices/TMCMgr/CalPointSetsC.h"
#include "devices/interface/CDunvInterface.h"
#include "devices/interface/DunvDoubles.h"
#include "platform/DisplayDriverC.h"
#include "platform/LocalTime.h"
#include "platform/ManualClockC.h"

namespace
{
// A full turn in radians, for the checks where an angle is reduced by whole turns.
constexpr double REQUEST_TWO_PI = 6.28318530717958647692;

// One exchange: the request without its CR LF, the whole reply with it, and an optional step run
// just before the request. The two texts are plain pointers, so a reply built at run time must
// stay in a named string until run() returns.
struct RequestCaseT
{
    const char* line;
    const char* reply;
    // Receives the base fixture; a step that needs the members of Requests casts the reference to
    // it.
    std::function<void(RemoteFixture&)> before;
};

// Adds the doubles and the table runner to the wired channel of the base fixture. The system
// utility double is installed for every test, the radio module double only by the test that needs
// it.
class Requests : public RemoteFixture
{
protected:
    void SetUp() override
    {
        RemoteFixture::SetUp();
        SystemUtilityIC::install(&m_util);
        // Distinct numbers, so that a field swapped in the version replies of 110 and 50100 would
        // show.
        m_util.m_version.main = 3;
        m_util.m_version.sub = 12;
        m_util.m_version.special = 1;
        m_util.m_version.build = 4711;
        m_util.m_version.day = 9;
        m_util.m_version.month = 11;
        m_util.m_version.year = 2026;
    }
    void TearDown() override
    {
        // The radio module test leaves its double installed, so it is taken out here; for the
        // other tests this changes nothing.
        BTEspMgrIC::install(nullptr);
        SystemUtilityIC::install(nullptr);
        CalPointSetsC::destroyInstance();
        RemoteFixture::TearDown();
    }
    // Each line with CR LF through the reader; its reply byte for byte. A
    // reply ending in CLOCK carries the instrument's clock of the moment the
    // request was served: a time seen before or after the exchange (a
    // loaded machine may pass a second between building the table and the
    // exchange, or within it).
    static constexpr const char* CLOCK = "<clock>\r\n";
    // Runs the cases in order on one channel, so a case may rely on what an earlier one set. The
    // reply is compared as a whole, or in parts if it ends in the clock mark.
    void run(const std::vector<RequestCaseT>& cases)
    {
        for (const RequestCaseT& c : cases)
        {
            if (c.before)
                c.before(*this);
            const std::string expected = c.reply;
            const size_t clock = expected.rfind(CLOCK);
            // The mark counts only at the very end of the expected reply; anything else is
            // compared literally.
            if (clock == std::string::npos || clock + std::strlen(CLOCK) != expected.size())
            {
                EXPECT_EQ(exchange(std::string(c.line) + "\r\n"), expected) << c.line;
                continue;
            }
            const std::string head = expected.substr(0, clock);
            // The clock is read on both sides of the exchange, so the time in the reply must lie
            // between the two readings, ends included.
            const std::string first = clockField();
            const std::string reply = exchange(std::string(c.line) + "\r\n");
            const std::string last = clockField();
            // After the head come exactly 8 characters, six digits and CR LF. The length is tested
            // first, so that the later parts look only at positions that exist.
            const bool inTime = reply.size() == head.size() + 8 && reply.compare(0, head.size(), head) == 0 &&
                                reply.compare(reply.size() - 2, 2, "\r\n") == 0 &&
                                clockWithin(reply.substr(head.size(), 6), first, last);
            EXPECT_TRUE(inTime) << c.line << ": " << reply << " (clock " << first << " to " << last << ")";
        }
    }
    // hhmmss from first to last (across midnight too).
    static bool clockWithin(const std::string& t, const std::string& first, const std::string& last)
    {
        // Fixed-width digits sort as text in time order. If first is greater than last, midnight
        // lay between: from 235959 to 000001, 000000 is accepted and 120000 is not.
        return first <= last ? first <= t && t <= last : t >= first || t <= last;
    }
    // Sends an angle request without arguments. Its handler waits on the clock, so a plain
    // exchange would not do.
    std::string angleReply(const char* id)
    {
        return exchangeOnClock(std::string("%F1Q,") + id + ":\r\n");
    }
    static std::string clockField()
    {
        const plat::SystemTimeT now = plat::getLocalTime();
        char text[32];
        std::snprintf(text, sizeof text, "%02d%02d%02d", now.hour, now.minute, now.second);
        return text;
    }
public:
    // Writes 128 bytes with the digits in front and zeros behind, which end the text. It is public
    // because the table steps reach it through a Requests reference, and a test class derived from
    // Requests may not use protected members that way.
    void setFactorySerial(const char* digits)
    {
        uint8_t block[128] = {};
        std::memcpy(block, digits, std::strlen(digits));
        ASSERT_TRUE(DataFlashMgr::getInstance()->write(block, sizeof block));
    }

    // The calls of the doubles, without the activity mark every received line makes.
    std::vector<std::string> calls()
    {
        // A copy without the idle mark, so a test can compare the whole list or ask for an empty
        // one although every line received adds that mark.
        std::vector<std::string> out;
        for (const std::string& c : m_log.calls())
            if (c != "clearAutoOffIdle")
                out.push_back(c);
        return out;
    }

    // Declared before m_util, which is built with a reference to it: members are made in this
    // order and destroyed in reverse.
    doubles::CallLogC m_log;
    doubles::SystemUtilityD m_util{m_log};
};

// Compares the ids as a set and then counts them. Unknown ids get 1001 with transaction 0, even
// when the request named one; "%F1Q,0" without a colon is treated the same, although id 0 exists.
TEST_F(Requests, TheTableHoldsEachIdOnceAndUnknownIdsAnswer1001)
{
    const std::vector<int32_t> ids = m_channel->msgHandler().requests().ids();
    const std::set<int32_t> expected = {
        0,     110,   113,   1008,  1009,  2006,  2045,  2105,  3002,  5002,  5003,  5004,  11000, 11001, 11002,
        11003, 11004, 11005, 11006, 11007, 11008, 11011, 11015, 11016, 11017, 11019, 11024, 11025, 11026, 11027,
        50004, 50082, 50084, 50085, 50094, 50100, 12000, 12001, 12002, 12003, 12004, 12005, 12006, 12007, 12008,
        12009, 12010, 12011, 12012, 12013, 12014, 12015, 12016, 12017, 12018, 12019, 12020, 12021, 12022, 12023,
        12024, 12030,
        // Main board.
        10000, 10001, 10003, 10005, 10006, 10007, 10020, 10021, 10022, 10050, 10051, 10052, 10053, 10054, 10055,
        10056, 10057, 10058, 10059, 10098, 10099, 10100,
        // Update and maintenance.
        30001, 30002, 30004, 30005, 30006, 30007, 30008, 30009, 30012, 30017, 30018, 30019, 30020, 30021, 30022,
        30023, 88888};
    EXPECT_EQ(std::set<int32_t>(ids.begin(), ids.end()), expected);
    // A set swallows duplicates, so an id entered twice would show only in this count.
    EXPECT_EQ(ids.size(), 101u);
    run({
        {"%F1Q,4711:", "%F1P,0,0:1001\r\n", nullptr},
        {"%F1Q,4711,9:1,2", "%F1P,0,0:1001\r\n", nullptr},
        {"%F1Q,0", "%F1P,0,0:1001\r\n", nullptr},
        {"%F1Q,10002:", "%F1P,0,0:1001\r\n", nullptr},
        {"%F1Q,30003:", "%F1P,0,0:1001\r\n", nullptr},
    });
    // A refused request is still a request: it must not reach the application as a text line.
    EXPECT_TRUE(lines().empty());
}

// Covers the requests' argument counts and how the transaction comes back. On success it is
// usually echoed; a wrong count answers 1002 with transaction 0. Request 110 reads it as a 16-bit
// number, so 70000 returns as 70000 - 65536 = 4464 and "abc" as 0, while 113 echoes "ab"
// unchanged.
TEST_F(Requests, RpcTwinsTheirArgumentCountsAndTransactions)
{
    // These two values are the second and third fields of the angle replies, printed with 15
    // decimals.
    setValue(21, 1.25);
    setValue(22, 1.5);
    const std::string angles = "0,1.250000000000000,1.500000000000000,0,0,0,0,0,0,1,0,0,0,0,0,0,1,"
                               "0.000000000000000,0.000000000000000,0,0\r\n";
    // Named strings, because the table keeps only the pointers from c_str().
    const std::string angles2045 = "%F1P,0,t:" + angles;
    const std::string angles2105 = "%F1P,0,0:" + angles;
    run({
        {"%F1Q,0,5:", "%F1P,0,5:0\r\n", nullptr},
        {"%F1Q,0,5:1", "%F1P,0,0:1002\r\n", nullptr},
        {"%F1Q,0:", "%F1P,0,0:0\r\n", nullptr},
        {"%F1Q,113,ab:", "%F1P,0,ab:0,1\r\n", nullptr},
        {"%F1Q,113:x", "%F1P,0,0:1002\r\n", nullptr},
        {"%F1Q,5002,9:x", "%F1P,0,9:0\r\n", nullptr},
        {"%F1Q,5002,9:", "%F1P,0,0:1002\r\n", nullptr},
        {"%F1Q,5002,9:x,y", "%F1P,0,0:1002\r\n", nullptr},
        {"%F1Q,2006,q:1", "%F1P,0,q:0\r\n", nullptr},
        {"%F1Q,3002:1", "%F1P,0,0:0\r\n", nullptr},
        {"%F1Q,110,77:", "%F1P,0,77:0,main 3,sub 12,special 1,buildNo 4711,year 2026,month 11,day 9\r\n", nullptr},
        // The transaction as a signed 16-bit number.
        {"%F1Q,110,70000:1,2", "%F1P,0,4464:0,main 3,sub 12,special 1,buildNo 4711,year 2026,month 11,day 9\r\n",
         nullptr},
        {"%F1Q,110,abc:", "%F1P,0,0:0,main 3,sub 12,special 1,buildNo 4711,year 2026,month 11,day 9\r\n", nullptr},
        {"%F1Q,2045,t:", angles2045.c_str(), nullptr},
        {"%F1Q,2105:9", angles2105.c_str(), nullptr},
        {"%F1Q,5003,s:", "%F1P,0,s:0,0012345\r\n", [](RemoteFixture& f) {
             static_cast<Requests&>(f).setFactorySerial("0012345");
         }},
        {"%F1Q,5004,s:", "%F1P,0,s:0,TS-07\r\n", [](RemoteFixture&) {
             // The block is cleared first, so the text at byte 128 ends in a zero. The serial
             // number in front is cleared as well, which is why this case comes after the one that
             // reads it.
             uint8_t block[DataFlashMgr::FACTORY_BLOCK_SIZE] = {};
             std::strcpy(reinterpret_cast<char*>(block + 128), "TS-07");
             ASSERT_TRUE(DataFlashMgr::getInstance()->writeBlock(block));
         }},
        {"%F1Q,50100:", "%F1P,0,0:0,main 3;sub 12;special 0;buildNo 4711;year 0;month 0;day 0;0.0.0;0.0.0;0.0.0,"
                        "0;0;0;0;0;0,0,0,0,0,0,0,0,0,0,0,0,0,0;0;0\r\n",
         nullptr},
        {"%F1Q,50094,1:a,b", "%F1P,0,0:0\r\n", nullptr},
        {"%F1Q,11024,8:", "%F1P,0,8:0\r\n", nullptr},
        {"%F1Q,11024,8:1", "%F1P,0,0:1002\r\n", nullptr},
        {"%F1Q,11025,8:", "%F1P,0,0:CN\r\n", nullptr},
        {"%F1Q,11025:1", "%F1P,0,0:1002\r\n", nullptr},
    });
    // 1008 queues only a quoted text, whatever the count; 1009 answers it.
    EXPECT_EQ(exchange("%F1Q,1008,4:ABC\r\n"), "%F1P,0,4:0\r\n");
    // The unquoted text was answered with 0 as well, so only the queue shows that it was not
    // taken.
    EXPECT_FALSE(m_tmc->hasPendingRequest());
    EXPECT_EQ(exchange("%F1Q,1008,4:\"XY\",2\r\n"), "%F1P,0,4:0\r\n");
    TmcRequestT request;
    // Plays the part of the measurement side: takes the queued request, adds an answer to it and
    // hands it back for 1009 to fetch.
    ASSERT_TRUE(m_tmc->takeRequest(request));
    // The quotes are gone and CR LF is added. On the way back 1009 does the reverse, giving
    // "AB\r\n" as quoted AB.
    EXPECT_STREQ(request.text, "XY\r\n");
    TmcSlotRecordT record;
    record.request = request;
    std::strcpy(record.result.text, "AB\r\n");
    m_tmc->deliverReply(record);
    EXPECT_EQ(exchange("%F1Q,1009,3:1,2\r\n"), "%F1P,0,3:0,\"AB\"\r\n");
    EXPECT_TRUE(lines().empty());
}

// Goes through the device requests in groups, checking the stored status after each group, before
// the next one changes it.
TEST_F(Requests, DeviceAndSystemCommands)
{
    run({
        {"%F1Q,11000,abc:1", "%F1P,0,0:0\r\n", nullptr},
        {"%F1Q,11000,7:2", "%F1P,0,0:1002\r\n", nullptr},
        {"%F1Q,11000,7:", "%F1P,0,0:1002\r\n", nullptr},
        {"%F1Q,11001,7:11", "%F1P,0,0:1002\r\n", nullptr},
        {"%F1Q,11001,7:-1", "%F1P,0,0:1002\r\n", nullptr},
        {"%F1Q,11001,7:65541", "%F1P,0,7:0\r\n", nullptr}, // 5 as a 16-bit value
        {"%F1Q,11001,-3:10", "%F1P,0,-3:0\r\n", nullptr},
    });
    EXPECT_EQ(status(33), 100);
    EXPECT_EQ(status(208), 66);
    // 11001 takes 0 to 10 and stores ten times the value: the last request above sent 10, hence
    // 100. The value is first cut to 16 bits, so 65541 passes as 5 while 11 and -1 are refused.
    EXPECT_EQ(status(32), 100);
    run({
        {"%F1Q,11001,7:5", "%F1P,0,7:0\r\n", nullptr},
        {"%F1Q,11004:", "%F1P,0,0:0,-10,-10\r\n", [](RemoteFixture& f) { f.setStatus(91, -10); }},
        {"%F1Q,11011:5", "%F1P,0,0:1002\r\n", nullptr},
        {"%F1Q,11011:0", "%F1P,0,0:1002\r\n", nullptr},
        {"%F1Q,11011:", "%F1P,0,0:1002\r\n", nullptr},
    });
    // The 5 of the first request in this group, times ten.
    EXPECT_EQ(status(32), 50);
    EXPECT_TRUE(calls().empty()) << "no beep for a refused kind";
    run({
        {"%F1Q,11011:1", "%F1P,0,0:0\r\n", nullptr},
        {"%F1Q,11011:2", "%F1P,0,0:0\r\n", nullptr},
        {"%F1Q,11011:3", "%F1P,0,0:0\r\n", nullptr},
        {"%F1Q,11011:4", "%F1P,0,0:0\r\n", nullptr},
    });
    // One call for each kind from 1 to 4, in the order sent; 0, 5 and a missing kind made no sound
    // above.
    EXPECT_EQ(calls(), (std::vector<std::string>{"beepShort", "beepNormal", "beepLong", "beepAlarm"}));
    m_log.clear();
    run({
        {"%F1Q,11017,2:", "%F1P,0,2:0,factory text\r\n", nullptr},
        {"%F1Q,11017,2:", "%F1P,0,2:4,\r\n", [](RemoteFixture& f) {
             auto& r = static_cast<Requests&>(f);
             // An empty text together with an error code: the reply keeps its comma and carries
             // the code 4.
             r.m_util.m_flashText.clear();
             r.m_util.m_flashResult = 4;
         }},
        {"%F1Q,11017:1", "%F1P,0,0:1002\r\n", nullptr},
        {"%F1Q,12023:", "%F1P,0,0:ORLA-TFT 320x240,1.0.0\r\n", nullptr},
        {"%F1Q,50084,5:", "%F1P,0,0:0,1,1,Orla-07\r\n", nullptr},
        {"%F1Q,11016,w:1", "%F1P,0,w:26\r\n", nullptr},
        {"%F1Q,11016,w:2", "%F1P,0,0:1002\r\n", nullptr},
        {"%F1Q,50004:7", "%F1P,0,0:0\r\n", nullptr},
    });
    // The argument was 7 and the status is 1: it is kept as on or off, not as the number sent.
    EXPECT_EQ(status(36), 1);
    EXPECT_EQ(exchange("%F1Q,50004:0\r\n"), "%F1P,0,0:0\r\n");
    EXPECT_EQ(status(36), 0);
    EXPECT_NE(KeyMonitorIC::instance(), nullptr) << "11016 makes the key monitor";
    // The request made this object during the test, so the test removes it again.
    KeyMonitorC::destroyInstance();

    // The display escape: the driver keeps the flag; refused: 1000.
    plat::DisplayDriverC::instance().reset();
    EXPECT_EQ(exchange("%F1Q,11008:3\r\n"), "%F1P,0,0:0\r\n");
    // 3 was sent and 1 is kept, so here too only zero or not zero counts.
    EXPECT_EQ(plat::DisplayDriverC::instance().panelFlag(), 1u);
    EXPECT_EQ(exchange("%F1Q,11008:0\r\n"), "%F1P,0,0:0\r\n");
    EXPECT_EQ(plat::DisplayDriverC::instance().panelFlag(), 0u);
    plat::DisplayDriverC::instance().setRefusing(true);
    EXPECT_EQ(exchange("%F1Q,11008:1\r\n"), "%F1P,0,0:1000\r\n");
    plat::DisplayDriverC::instance().reset();

    // The factory block's text from byte 256 on.
    uint8_t block[DataFlashMgr::FACTORY_BLOCK_SIZE] = {};
    std::strcpy(reinterpret_cast<char*>(block + 256), "board rev C");
    ASSERT_TRUE(DataFlashMgr::getInstance()->writeBlock(block));
    EXPECT_EQ(exchange("%F1Q,11019,k:\r\n"), "%F1P,0,k:0,board rev C\r\n");
    EXPECT_EQ(exchange("%F1Q,11019,k:1\r\n"), "%F1P,0,0:1002\r\n");
}

// While capture is on, keys go to a queue that 11003 reads, and GetKey finds none. Switching it
// off clears that queue and lets later keys through to the application.
TEST_F(Requests, KeyCaptureReturnsTheKeysOldestFirst)
{
    EventMgrC* events = EventMgrC::getInstance();
    EXPECT_EQ(exchange("%F1Q,11002,c:2\r\n"), "%F1P,0,0:1002\r\n");
    EXPECT_EQ(exchange("%F1Q,11002,c:1\r\n"), "%F1P,0,c:0\r\n");
    for (double key : {5.0, 60.0, 14.0})
        events->addEvent(TypeT(ADD_EVENT_KEY), key, 0.0, 0.0);
    // GetKey returns 0 when it delivers a key. Three tries for three keys show that none of them
    // slipped through.
    unsigned short key = 0;
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(events->GetKey(0, key), 0) << "a captured key does not reach the application";
    EXPECT_EQ(exchange("%F1Q,11003,d:\r\n"), "%F1P,0,d:0,5\r\n");
    EXPECT_EQ(exchange("%F1Q,11003,d:x\r\n"), "%F1P,0,d:0,60\r\n");
    EXPECT_EQ(exchange("%F1Q,11003:\r\n"), "%F1P,0,0:0,14\r\n");
    // An empty capture queue answers key 0 with result 0, not an error.
    EXPECT_EQ(exchange("%F1Q,11003:\r\n"), "%F1P,0,0:0,0\r\n");
    // Off: the keys captured so far are gone and keys reach the application.
    events->addEvent(TypeT(ADD_EVENT_KEY), 7.0, 0.0, 0.0);
    // Key 7 is now captured and not yet fetched; the off command that follows has to discard it.
    ASSERT_NE(events->GetKey(0, key), 0);
    EXPECT_EQ(exchange("%F1Q,11002:0\r\n"), "%F1P,0,0:0\r\n");
    EXPECT_EQ(exchange("%F1Q,11003:\r\n"), "%F1P,0,0:0,0\r\n");
    events->addEvent(TypeT(ADD_EVENT_KEY), 8.0, 0.0, 0.0);
    ASSERT_EQ(events->GetKey(0, key), 0);
    EXPECT_EQ(key, 8);
    // The capture flag belongs to a shared object, so it is left off for the tests that follow.
    CDunvInterface::GetInstance()->SetKeyCheckFlag(false);
}

// Six digits, eight digits, a letter and no argument are refused before the one good number. An
// unset number reads as seven zeros, so writing is allowed as long as nothing else is stored.
TEST_F(Requests, FactorySerialNumberIsWrittenOnceAndOnlyAsSevenDigits)
{
    run({
        {"%F1Q,11005,f:123456", "%F1P,0,0:1002\r\n", nullptr},
        {"%F1Q,11005,f:12345a7", "%F1P,0,0:1002\r\n", nullptr},
        {"%F1Q,11005,f:12345678", "%F1P,0,0:1002\r\n", nullptr},
        {"%F1Q,11005,f:", "%F1P,0,0:1002\r\n", nullptr},
        {"%F1Q,5003:", "%F1P,0,0:0,0000000\r\n", nullptr},
        {"%F1Q,11005,f:0012345", "%F1P,0,f:0\r\n", nullptr},
        {"%F1Q,5003:", "%F1P,0,0:0,0012345\r\n", nullptr},
        // Set: it stays.
        {"%F1Q,11005,f:7654321", "%F1P,0,0:1002\r\n", nullptr},
    });
    uint8_t block[DataFlashMgr::FACTORY_BLOCK_SIZE];
    ASSERT_TRUE(DataFlashMgr::getInstance()->read(block));
    // Stored as characters, so the leading zeros survive.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(block), 7), "0012345");
    // The rest of the 128 bytes stays zero; nothing of the request or the refused tries is left
    // behind the digits.
    EXPECT_TRUE(std::all_of(block + 7, block + 128, [](uint8_t b) { return b == 0; }));
    // The text command reads the same stored number as request 5003.
    EXPECT_EQ(exchange("GET/SN\r\n"), "0012345\r\n");
    // One success trace for the whole table: neither the refused formats nor the second number
    // reached the write.
    EXPECT_EQ(traceCount("IOCTL_HAL_SET_DEVUUID(0) Success!"), 1);
}

// Sets the local time by request, so the test keeps the time it found and puts it back at the end.
// The refused dates are a 29 February in a common year, a 31 April, hours 24 and -1, and a list
// without seconds.
TEST_F(Requests, ClockIsTheInstrumentsAndANonExistentDateIsRefused)
{
    const plat::SystemTimeT original = plat::getLocalTime();
    // With a manual clock the time moves only on advance(), so the replies can be compared to the
    // second.
    plat::ManualClockC clock;
    plat::ClockC::install(&clock);
    const plat::SystemTimeT before = plat::getLocalTime();
    run({
        {"%F1Q,11007:2023,2,29,10,0,0", "%F1P,0,0:1002\r\n", nullptr},
        {"%F1Q,11007:2024,4,31,10,0,0", "%F1P,0,0:1002\r\n", nullptr},
        {"%F1Q,11007:2024,6,1,24,0,0", "%F1P,0,0:1002\r\n", nullptr},
        {"%F1Q,11007:2024,6,1,-1,0,0", "%F1P,0,0:1002\r\n", nullptr},
        {"%F1Q,11007:2024,6,1,10,0", "%F1P,0,0:1002\r\n", nullptr},
    });
    EXPECT_EQ(plat::getLocalTime().hour, before.hour) << "a refused time changes nothing";
    run({
        {"%F1Q,11007:2024,2,29,23,59,58", "%F1P,0,0:0\r\n", nullptr},
        {"%F1Q,11006:", "%F1P,0,0:0,2024,02,29,23,59,58\r\n", nullptr},
        {"%F1Q,11006:1", "%F1P,0,0:1002\r\n", nullptr},
    });
    // From 23:59:58 on 29 February 2024, three seconds more give 00:00:01 on 1 March.
    clock.advance(3000);
    EXPECT_EQ(exchange("%F1Q,11006:\r\n"), "%F1P,0,0:0,2024,03,01,00,00,01\r\n");
    // The real clock goes back in first, then the time kept at the start is set on it.
    plat::ClockC::install(nullptr);
    plat::setLocalTime(original);
}

// The folder "Hard Disk" in the test root stands for the stick: without it the answer is 100. The
// arguments 1,2 are ignored.
TEST_F(Requests, UsbStickTestWritesTheSerialNumberToTheStick)
{
    setFactorySerial("0004711");
    EXPECT_EQ(exchange("%F1Q,11026:\r\n"), "%F1P,0,0:100\r\n") << "no stick";
    std::filesystem::create_directories(m_root.host("Hard Disk"));
    EXPECT_EQ(exchange("%F1Q,11026:1,2\r\n"), "%F1P,0,0:0\r\n");
    std::ifstream file(m_root.host("Hard Disk/USBCHECK.TXT"));
    std::string text;
    std::getline(file, text);
    EXPECT_EQ(text, "0004711");
}

// The same requests are asked first with no module manager, then with a double whose m_int decides
// whether a call succeeds. All module calls go to m_log, so the refused lines can be shown to
// reach nothing.
TEST_F(Requests, RadioModuleWithoutAndWithItsManager)
{
    // No module manager: an empty version text, 1003 for joining and WiFi on.
    EXPECT_EQ(exchange("%F1Q,11027:\r\n"), "%F1P,0,0:0,\r\n");
    EXPECT_EQ(exchange("%F1Q,50082:0,site,secret\r\n"), "%F1P,0,0:1003\r\n");
    // Switching WiFi waits on the clock, so this needs the moving clock; the plain exchange serves
    // the requests that answer at once.
    EXPECT_EQ(exchangeOnClock("%F1Q,50085:1\r\n"), "%F1P,0,0:1003\r\n");
    EXPECT_EQ(status(127), 0);

    doubles::BTEspMgrD esp(m_log);
    BTEspMgrIC::install(&esp);
    EXPECT_EQ(exchange("%F1Q,11027:\r\n"), "%F1P,0,0:0,AT version:2.2.0.0\r\n");
    EXPECT_EQ(exchange("%F1Q,50082:0,site,secret\r\n"), "%F1P,0,0:0,-61\r\n");
    EXPECT_EQ(m_log.last(), "joinAccessPoint site secret");
    m_log.clear();
    // 31 characters is the longest name or password accepted; one x more is refused, as are a line
    // break in the name and a missing argument.
    const std::string longest(31, 'x');
    for (const std::string& line : std::vector<std::string>{
             "%F1Q,50082:0," + longest + "x,pw", "%F1Q,50082:0,site," + longest + "x", "%F1Q,50082:0,si\nte,pw",
          std::string("%F1Q,50082:site,pw")})
        EXPECT_EQ(exchange(line + "\r\n"), "%F1P,0,0:1002\r\n") << line;
    // The arguments are checked before the module is called.
    EXPECT_TRUE(calls().empty());
    EXPECT_EQ(exchange("%F1Q,50082:0," + longest + "," + longest + "\r\n"), "%F1P,0,0:0,-61\r\n");
    // Makes the join fail in the module, which answers 1003, the same code as having no manager.
    esp.m_int = 0;
    EXPECT_EQ(exchange("%F1Q,50082:0,site,secret\r\n"), "%F1P,0,0:1003\r\n");
    EXPECT_EQ(traceCount("secret"), 0) << "the password is never traced";

    // WiFi on: Bluetooth off, BLE stopped, station mode.
    setStatus(74, 1);
    m_log.clear();
    // m_int is still 0, so the start fails. BLE has been stopped by then, which is why the call
    // list below begins with a pair that led to nothing.
    EXPECT_EQ(exchangeOnClock("%F1Q,50085:1\r\n"), "%F1P,0,0:1003\r\n");
    esp.m_int = 1;
    EXPECT_EQ(exchangeOnClock("%F1Q,50085:1\r\n"), "%F1P,0,0:0\r\n");
    EXPECT_EQ(status(127), 1);
    EXPECT_EQ(status(74), 0);
    // No clock is needed: with WiFi already on the request returns without waiting and adds no
    // call to the list.
    EXPECT_EQ(exchange("%F1Q,50085:1\r\n"), "%F1P,0,0:0\r\n") << "already on";
    EXPECT_EQ(exchangeOnClock("%F1Q,50085:0\r\n"), "%F1P,0,0:0\r\n");
    EXPECT_EQ(status(127), 0);
    EXPECT_EQ(exchange("%F1Q,50085:\r\n"), "%F1P,0,0:1002\r\n");
    // The failed start, the successful one, then the stop. The repeated "on" and the request
    // without an argument left no entry.
    EXPECT_EQ(calls(), (std::vector<std::string>{"stopBle", "startWifi 1", "stopBle", "startWifi 1",
                                                       "stopWifi"}));
}

// The refused form comes first, to show that it switches nothing off. The good one waits on the
// clock, and both its reply and a single powerOff call must be there when the exchange ends.
TEST_F(Requests, PowerOffRepliesFirstThenSwitchesOff)
{
    EXPECT_EQ(exchange("%F1Q,11015:1\r\n"), "%F1P,0,0:1002\r\n");
    EXPECT_TRUE(calls().empty());
    EXPECT_EQ(exchangeOnClock("%F1Q,11015:\r\n"), "%F1P,0,0:0\r\n");
    EXPECT_EQ(calls(), std::vector<std::string>{"powerOff"});
}

// Feeds one angle line and a set of values, then walks through reading and setting in one table
// whose later lines read what earlier ones wrote. Offsets and the out-of-range angle line follow,
// each building on the state before.
TEST_F(Requests, MeasurementAndCalibrationValues)
{
    // An angle line with field 8 = 7, then the values the reads see.
    ASSERT_EQ(m_tmc->parseAngleLine("$AT:1.0,1.5,0.0001,-0.0001,0,0,0,7\r\n"), 0);
    // Set after the angle line, so that nothing from parsing it can replace these values. 7.6 and
    // 12.4 come back from 12018 rounded, as 0008 and 0012.
    for (auto [id, v] : {std::pair{21, 0.5}, {22, 0.25}, {61, 0.001}, {62, -0.002}, {934, 0.01}, {935, 0.02},
                         {946, 0.03}, {963, 0.04}, {964, 0.05}, {4001, 7.6}, {4002, 12.4}})
        setValue(static_cast<unsigned short>(id), v);
    setStatus(170, 1);
    run({
        {"%F1Q,12002:", "%F1P,0,0:0,0.001000,-0.002000,7,<clock>\r\n", nullptr},
        {"%F1Q,12024:", "%F1P,0,0:0,0.500000,0.250000,0.001000,-0.002000,7,<clock>\r\n",
         nullptr},
        {"%F1Q,12003:", "%F1P,0,0:0,1\r\n", nullptr},
        {"%F1Q,12003:1", "%F1P,0,0:1002\r\n", nullptr},
        {"%F1Q,12005:1,0,1,1", "%F1P,0,0:0\r\n", nullptr},
        {"%F1Q,12005:1,0,1", "%F1P,0,0:1002\r\n", nullptr},
        {"%F1Q,12004:", "%F1P,0,0:0,1,0,1,1\r\n", nullptr},
        {"%F1Q,12008:", "%F1P,0,0:0,0.030000\r\n", nullptr},
        {"%F1Q,12012:", "%F1P,0,0:0,0.010000\r\n", nullptr},
        {"%F1Q,12014:", "%F1P,0,0:0,0.020000\r\n", nullptr},
        {"%F1Q,12009:0.003", "%F1P,0,0:0\r\n", nullptr},
        {"%F1Q,12013:0.001", "%F1P,0,0:0\r\n", nullptr},
        {"%F1Q,12015:0.002", "%F1P,0,0:0\r\n", nullptr},
        {"%F1Q,12015:", "%F1P,0,0:1002\r\n", nullptr},
        {"%F1Q,12016:", "%F1P,0,0:0,0.050000,0.040000\r\n", nullptr},
        {"%F1Q,12017:0.0005,0.00025", "%F1P,0,0:0\r\n", nullptr},
        {"%F1Q,12017:0.5", "%F1P,0,0:1002\r\n", nullptr},
        {"%F1Q,12018:", "%F1P,0,0:0,0012,0008\r\n", nullptr},
        {"%F1Q,12019:-3,40", "%F1P,0,0:0\r\n", nullptr},
        {"%F1Q,12018:", "%F1P,0,0:0,-002,0040\r\n", nullptr},
        {"%F1Q,12011:7.0", "%F1P,0,0:0\r\n", nullptr},
        {"%F1Q,12010:", "%F1P,0,0:0,0.716815\r\n", nullptr},
        {"%F1Q,12021:1.5,2.5,3.5,4.5", "%F1P,0,0:0\r\n", nullptr},
        {"%F1Q,12021:1.5,2.5,3.5", "%F1P,0,0:1002\r\n", nullptr},
        {"%F1Q,12020:", "%F1P,0,0:0,1.5000000000,2.5000000000,3.5000000000,4.5000000000\r\n", nullptr},
        {"%F1Q,12022:", "%F1P,0,0:1002\r\n", nullptr},
        {"%F1Q,12030,tx:", "%F1P,0,tx:0\r\n", nullptr},
        // Nothing changed since: nothing to save, the same reply.
        {"%F1Q,12030,-4:", "%F1P,0,-4:0\r\n", nullptr},
        {"%F1Q,12030,tx:1", "%F1P,0,0:1002\r\n", nullptr},
    });
    // 7.0 is more than a full turn, so 7.0 - 6.283185 = 0.716815 is stored, the figure 12010
    // printed above.
    EXPECT_NEAR(value(4000), 7.0 - REQUEST_TWO_PI, 1e-15);
    EXPECT_EQ(value(4004), 1.5);
    EXPECT_EQ(value(4003), 2.5);
    EXPECT_EQ(value(946), 0.003);
    // 12017 takes two values in one request: the first goes to 964, the second to 963, the order
    // in which 12016 returns them.
    EXPECT_EQ(value(964), 0.0005);
    EXPECT_EQ(value(963), 0.00025);
    EXPECT_EQ(status(179), 1);
    EXPECT_EQ(exchange("%F1Q,12011:-1.0\r\n"), "%F1P,0,0:0\r\n");
    // A negative angle within a turn is kept as sent and not moved into the range from 0 to a full
    // turn.
    EXPECT_EQ(value(4000), -1.0);

    // Setting the horizontal angle moves the offset by the difference.
    const double before = m_tmc->getHzOffset();
    EXPECT_EQ(exchangeOnClock("%F1Q,12007:0.75\r\n"), "%F1P,0,0:0\r\n");
    const double offset = m_tmc->getHzOffset();
    char expected[64];
    std::snprintf(expected, sizeof expected, "%%F1P,0,0:0,%.6f\r\n", offset);
    // 12006 returns this same offset with six decimals, so the expected reply is built from the
    // manager's own value.
    EXPECT_EQ(exchange("%F1Q,12006:\r\n"), expected);
    EXPECT_EQ(exchangeOnClock("%F1Q,12022:0.5\r\n"), "%F1P,0,0:0\r\n");
    // No angle line came between: each offset is the held angle less the one set.
    const double step = (m_tmc->getHzOffset() - offset) - (offset - before);
    // The remainder removes whole turns, since an offset may have been reduced by one between the
    // readings.
    EXPECT_NEAR(std::remainder(step - 0.25, REQUEST_TWO_PI), 0.0, 1e-9);
    EXPECT_EQ(exchange("%F1Q,12006:1\r\n"), "%F1P,0,0:1002\r\n");

    // 12001: fields 3 to 7 plus 0.5, as unsigned 32 bits, the low 16 bits
    // (the tilt of field 3 is out of range; the readings come all the same).
    m_tmc->parseAngleLine("$AT:1.0,1.5,70000.2,-0.4,2.6,0,65535.6,7\r\n");
    std::string reply = angleReply("12001");
    // The next line subtracts 8 from an unsigned size, which would wrap on a shorter reply.
    ASSERT_GT(reply.size(), 8u);
    // The last 8 characters are the clock and CR LF, which change from run to run, so they are cut
    // off.
    EXPECT_EQ(reply.substr(0, reply.size() - 8), "%F1P,0,0:0,1.000000,1.500000,4464,0000,0003,0000,0,7,");
    EXPECT_EQ(exchange("%F1Q,12001:1\r\n"), "%F1P,0,0:1002\r\n");
    // 12000: the horizontal angle of the measurement manager, the largest read
    // code (the tilt out of range shows), field 8.
    reply = angleReply("12000");
    std::vector<std::string> fields;
    // Starts after the reply head, so field 0 is the result code. The clock is last and still
    // carries the CR LF.
    std::stringstream split(reply.substr(std::strlen("%F1P,0,0:")));
    for (std::string field; std::getline(split, field, ',');)
        fields.push_back(field);
    ASSERT_EQ(fields.size(), 7u) << reply;
    char hz[32];
    // Taken from the manager, because the offsets set above count here; 12001 gave the plain
    // 1.000000 of the angle line.
    std::snprintf(hz, sizeof hz, "%.6f", m_tmc->getHz());
    EXPECT_EQ(fields[0], "1283");
    EXPECT_EQ(fields[1], hz);
    EXPECT_EQ(fields[5], "7");
    EXPECT_EQ(exchange("%F1Q,12000:1\r\n"), "%F1P,0,0:1002\r\n");
}

// Every handler with a fixed argument count refuses another count with
// 1002 and does nothing.
TEST_F(Requests, WrongArgumentCountsAnswer1002AndDoNothing)
{
    // Set to 1 beforehand: a handler that went on with a missing argument as 0 would clear them.
    setStatus(36, 1);
    setStatus(173, 1);
    TmcRequestT request;
    // Empties the queue, so that the check at the end speaks only of the refused lines.
    while (m_tmc->takeRequest(request))
    {
    }
    const char* lines[] = {
        "%F1Q,0:1",        "%F1Q,113:1",      "%F1Q,2006:",         "%F1Q,3002:1,2",    "%F1Q,5002:",
        "%F1Q,11000:1,1",  "%F1Q,11001:",     "%F1Q,11002:",        "%F1Q,11005:",      "%F1Q,11006:1",
        "%F1Q,11007:1",    "%F1Q,11008:",     "%F1Q,11011:1,2",     "%F1Q,11015:1",     "%F1Q,11016:",
        "%F1Q,11017:1",    "%F1Q,11019:1",    "%F1Q,11024:1",       "%F1Q,11025:1",     "%F1Q,50004:",
        "%F1Q,50082:1,2",  "%F1Q,50085:1,1",  "%F1Q,12000:1",       "%F1Q,12001:1",     "%F1Q,12002:1",
        "%F1Q,12003:1",    "%F1Q,12004:1",    "%F1Q,12005:1,1,1",   "%F1Q,12006:1",     "%F1Q,12007:",
        "%F1Q,12008:1",    "%F1Q,12009:",     "%F1Q,12010:1",       "%F1Q,12011:1,2",   "%F1Q,12012:1",
        "%F1Q,12013:1,2",  "%F1Q,12014:1",    "%F1Q,12015:",        "%F1Q,12016:1",     "%F1Q,12017:1,2,3",
        "%F1Q,12018:1",    "%F1Q,12019:1",    "%F1Q,12020:1",       "%F1Q,12021:1",     "%F1Q,12022:1,2",
        "%F1Q,12023:1",    "%F1Q,12024:1",    "%F1Q,12030:1",       "%F1Q,10000:1",     "%F1Q,10001:",
        "%F1Q,10050:1",    "%F1Q,10051:1",    "%F1Q,10053:1,2,3",   "%F1Q,10005:a,1",   "%F1Q,30001:",
        "%F1Q,30002:1,2",  "%F1Q,30005:1",    "%F1Q,30006:1",       "%F1Q,30007:",      "%F1Q,30009:",
        "%F1Q,30012:1,2",  "%F1Q,30017:",     "%F1Q,30018:",        "%F1Q,30019:1,2",   "%F1Q,30021:",
        "%F1Q,30022:",     "%F1Q,30023:",     "%F1Q,88888:1",
    };
    for (const char* line : lines)
        EXPECT_EQ(exchange(std::string(line) + "\r\n"), "%F1P,0,0:1002\r\n") << line;
    EXPECT_EQ(status(36), 1);
    EXPECT_EQ(status(173), 1);
    // Both values start at 0 on a fresh root, so anything else would come from a request that was
    // carried out.
    EXPECT_EQ(value(946), 0.0);
    EXPECT_EQ(value(4000), 0.0);
    EXPECT_TRUE(calls().empty());
    EXPECT_FALSE(m_tmc->hasPendingRequest());
}

// The pools refusing: read codes show in the code fields, write codes too
// (the largest), and a failed save answers 1003.
TEST_F(Requests, FailedPoolReadsAndWritesShowInTheReplies)
{
    doubles::SPLMgrD spl(m_log);
    doubles::StatusPoolD statuses(m_log);
    // Different codes for the two pools, so the reply shows which one refused: 5 from the values,
    // 3 from the statuses.
    spl.m_result = 5;
    statuses.m_result = 3;
    SPLMgrIC::install(&spl);
    StatusPoolIC::install(&statuses);
    run({
        {"%F1Q,12008:", "%F1P,0,0:5,0.000000\r\n", nullptr},
        {"%F1Q,12009:0.001", "%F1P,0,0:5\r\n", nullptr},
        {"%F1Q,12013:0.001", "%F1P,0,0:5\r\n", nullptr},
        {"%F1Q,12011:1", "%F1P,0,0:5\r\n", nullptr},
        {"%F1Q,12017:0.001,0.0002", "%F1P,0,0:5\r\n", nullptr},
        {"%F1Q,12019:1,2", "%F1P,0,0:5\r\n", nullptr},
        {"%F1Q,12021:1,2,3,4", "%F1P,0,0:5\r\n", nullptr},
        {"%F1Q,12010:", "%F1P,0,0:0,0.000000\r\n", nullptr},
        {"%F1Q,12002:", "%F1P,0,0:5,0.000000,0.000000,0,<clock>\r\n", nullptr},
        {"%F1Q,5003,s:", "%F1P,0,s:5,0000000\r\n", nullptr},
        {"%F1Q,12030,t:", "%F1P,0,0:1003\r\n", nullptr},
        {"%F1Q,12005:1,1,1,1", "%F1P,0,0:3\r\n", nullptr},
        {"%F1Q,11000,4:0", "%F1P,0,4:3\r\n", nullptr},
        {"%F1Q,11001,4:2", "%F1P,0,4:3\r\n", nullptr},
    });
    // The real pools go back before the doubles leave scope and before the teardown that destroys
    // the pools.
    SPLMgrIC::install(SPLMgrC::getInstance());
    StatusPoolIC::install(CPLMgr::getInstance());
}

// The destructive and maintenance requests answer on a channel without the
// wire as if unknown, do nothing and leave a trace; the others are served.
TEST_F(Requests, GatedRequestsAreServedOnlyOnTheWiredChannels)
{
    ScriptedPortC* port = new ScriptedPortC;
    // The plain scripted channel: unlike the fixture's, it never calls setWiredChannel(true).
    ScriptedChannelC radio(port);
    // The radio counterpart of exchange(): clears the port's output, feeds one line and reads
    // until the input is used up.
    auto ask = [&](const std::string& line) {
        port->written.clear();
        port->reads.push_back(line + "\r\n");
        while (!port->reads.empty())
            radio.receiveOnce();
        return port->written;
    };
    const std::set<int> gated = {1008,  1009,  11002, 11003, 11005, 11007, 11015, 12005, 12009, 12010,
                                 12011, 12012, 12013, 12014, 12015, 12016, 12017, 12018, 12019, 12020,
                                 12021, 12030, 10098, 10100, 30004, 30006, 30007, 30008, 30021, 30022,
                                 88888};
    const std::vector<int32_t> ids = m_channel->msgHandler().requests().ids();
    for (int32_t id : ids)
        EXPECT_EQ(RequestTableC::isWiredOnly(id), gated.count(id) == 1) << id;
    // One line for each id of the set, with arguments given where the request takes them, so that
    // 1001 comes from the gate and not from the argument check, which would say 1002.
    const char* gatedLines[] = {
        "%F1Q,1008:\"AB\"", "%F1Q,1009:",         "%F1Q,11002:1",       "%F1Q,11003:",     "%F1Q,11005:0012345",
        "%F1Q,11007:2030,1,1,0,0,0", "%F1Q,11015:", "%F1Q,12005:0,0,0,0", "%F1Q,12009:1",
        "%F1Q,12010:",      "%F1Q,12011:1",       "%F1Q,12012:",     "%F1Q,12013:1",
        "%F1Q,12014:",      "%F1Q,12015:1",       "%F1Q,12016:",     "%F1Q,12017:1,1",
        "%F1Q,12018:",      "%F1Q,12019:1,1",     "%F1Q,12020:",     "%F1Q,12021:1,1,1,1",
        "%F1Q,12030:",      "%F1Q,10098:ABCDEFG", "%F1Q,10100:XY:3", "%F1Q,30004:",
        "%F1Q,30006:",      "%F1Q,30007:ABCDE670x1y", "%F1Q,30008:", "%F1Q,30021:1",
        "%F1Q,30022:15",    "%F1Q,88888:0,16",
    };
    // Starts at 1 so that a request that got through and cleared it would be noticed.
    setStatus(173, 1);
    const int year = plat::getLocalTime().year;
    for (const char* line : gatedLines)
        EXPECT_EQ(ask(line), "%F1P,0,0:1001\r\n") << line;
    EXPECT_FALSE(m_tmc->hasPendingRequest());
    EXPECT_EQ(status(173), 1);
    EXPECT_EQ(value(946), 0.0);
    EXPECT_EQ(value(4000), 0.0);
    // The 11007 line asked for 2030, so a changed year would mean that it was served.
    EXPECT_EQ(plat::getLocalTime().year, year);
    EXPECT_TRUE(calls().empty()) << "no power-off";
    // Asked on the wired channel; the zeros show that the 11005 line wrote nothing.
    EXPECT_EQ(exchange("%F1Q,5003:\r\n"), "%F1P,0,0:0,0000000\r\n") << "no serial number written";
    // One trace for each refused line; the requests served on the radio below come after this
    // count.
    EXPECT_EQ(traceCount("served only on the cable and USB"), int(std::size(gatedLines)));
    // Not gated: served on any channel.
    EXPECT_EQ(ask("%F1Q,0,1:"), "%F1P,0,1:0\r\n");
    EXPECT_EQ(ask("%F1Q,12003:"), "%F1P,0,0:0,0\r\n");
    // The same requests on the wire are served.
    EXPECT_EQ(exchange("%F1Q,12009:0.001\r\n"), "%F1P,0,0:0\r\n");
    EXPECT_EQ(exchange("%F1Q,12010:\r\n"), "%F1P,0,0:0,0.000000\r\n");
}
} // namespace
