#include <gtest/gtest.h>

#include <cstring>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "devices/wireless/BTEspMgr.h"
#include "platform/DebugOutput.h"
#include "platform/ManualClockC.h"
#include "platform/RadioModuleDriverC.h"
#include "platform/SyncEventC.h"
#include "platform/Wait.h"
#include "support/ClockPumpC.h"
#include "support/Eventually.h"

namespace
{
// A port that opens and takes what is written; the module's side is the test.
class OpenPortC : public ComPortC
{
public:
    bool open() override { return true; }
    bool close() override { return true; }
    bool isOpen() override { return true; }
};

// The manager with its port written to memory and no reader: the test puts
// the module's text into the ring. A scripted module answers the opening.
class EngineMgrC : public BTEspMgr
{
public:
    bool init() override
    {
        BtmChannelC::init();
        setPort(new OpenPortC);
        return true;
    }
    bool write(const void* buffer, unsigned long size, unsigned long& count) override
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_written.append(static_cast<const char*>(buffer), size);
        count = size;
        if (m_answerOpening && (m_written.size() >= 4 && m_written.compare(m_written.size() - 2, 2, "\r\n") == 0))
        {
            ringWriteString(ring(), "\r\nOK\r\n");
            signalEvent(EVENT_DATA_ARRIVED);
        }
        return true;
    }
    std::string written()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_written;
    }
    void clearWritten()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_written.clear();
    }
    bool m_answerOpening = true;

protected:
    bool startModuleReader() override { return true; }
    void stopModuleReader() override {}

private:
    std::mutex m_lock;
    std::string m_written;
};

struct EventT
{
    ESP_EVENT event;
    int link;
    std::string data;
};
std::vector<EventT> g_events;

void recordEvent(ESP_EVENT event, EspEventRecordT* record)
{
    EventT e{event, record->link != nullptr ? int(record->link->id) : -1, {}};
    if (record->data != nullptr)
        e.data.assign(reinterpret_cast<const char*>(record->data), record->length);
    g_events.push_back(e);
}

// The clock moves only while both the caller and the update thread wait on
// it, so the update thread never misses a tick the caller's wait sees.
bool bothWait()
{
    return plat::detail::timedWaitCount() >= 2;
}

class EspEngine : public ::testing::Test
{
protected:
    void SetUp() override
    {
        plat::RadioModuleDriverC::instance().reset();
        plat::ClockC::install(&m_clock);
        plat::setDebugSink([this](const std::string& line) {
            std::lock_guard<std::mutex> lock(m_traceLock);
            m_traces.push_back(line);
        });
        g_events.clear();
        m_mgr.startUpdateThread();
        int opened = -1;
        {
            ClockPumpC pump(m_clock, 10, {}, bothWait);
            opened = m_mgr.openModule(&m_request, 115200, recordEvent);
        }
        ASSERT_EQ(opened, 0);
        // From here the test runs each pass itself.
        m_mgr.stopUpdateThread();
        m_mgr.m_answerOpening = false;
        m_mgr.clearWritten();
        clearTraces();
    }
    void TearDown() override
    {
        m_mgr.stopUpdateThread();
        plat::setDebugSink({});
        plat::ClockC::install(nullptr);
        plat::RadioModuleDriverC::instance().reset();
    }
    // The module's text into the ring, then one pass.
    int feed(const std::string& text)
    {
        EXPECT_EQ(ringWrite(m_mgr.ring(), text.data(), uint32_t(text.size())), text.size());
        return m_mgr.processReceived(&m_request);
    }
    // Starts a request (wait 0) and lets the engine send it.
    void sent(int result)
    {
        ASSERT_EQ(result, 0);
        m_mgr.processReceived(&m_request);
    }
    std::vector<std::string> traces()
    {
        std::lock_guard<std::mutex> lock(m_traceLock);
        return m_traces;
    }
    void clearTraces()
    {
        std::lock_guard<std::mutex> lock(m_traceLock);
        m_traces.clear();
    }
    // The first caller blocked on its answer and the second on its turn,
    // counted on those two events: a count of every wait on the clock also
    // takes in threads of other parts of the process.
    bool bothCallersWait()
    {
        return plat::detail::blockedWaitCount(m_mgr.requestSync()->responseEvent) == 1 &&
               plat::detail::blockedWaitCount(m_mgr.callerTurn()) == 1;
    }
    bool traced(const std::string& text)
    {
        for (const std::string& t : traces())
            if (t.find(text) != std::string::npos)
                return true;
        return false;
    }

    plat::ManualClockC m_clock;
    EngineMgrC m_mgr;
    EspRequestT m_request{};
    std::mutex m_traceLock;
    std::vector<std::string> m_traces;
};

TEST_F(EspEngine, OpeningPowersResetsAndTurnsTheEchoOff)
{
    plat::RadioModuleDriverC& radio = plat::RadioModuleDriverC::instance();
    EXPECT_TRUE(radio.isPowered(plat::RadioModuleDriverC::MODULE_ESP32));
    EXPECT_EQ(radio.powerOnCount(plat::RadioModuleDriverC::MODULE_ESP32), 2) << "on, then on again after the reset";
    EXPECT_EQ(m_request.baudRate, 115200u);
    EXPECT_EQ(m_request.code, 0);
    EXPECT_EQ(m_mgr.closeModule(), 0);
    EXPECT_FALSE(radio.isPowered(plat::RadioModuleDriverC::MODULE_ESP32));
    EXPECT_EQ(m_mgr.receiveRing(), nullptr) << "what comes now is dropped";
}

TEST_F(EspEngine, ASecondRequestWhilePendingIsRefusedAndSendsNothing)
{
    sent(m_mgr.bleInitQuery(&m_request, 0));
    EXPECT_EQ(m_mgr.written(), "AT+BLEINIT?\r\n");
    EXPECT_EQ(m_mgr.wifiModeQuery(&m_request, 0), BTEspMgr::RC_BUSY);
    EXPECT_EQ(m_mgr.wifiModeQuery(&m_request, 1), BTEspMgr::RC_BUSY);
    EXPECT_EQ(m_request.lastResult, BTEspMgr::RC_BUSY);
    m_mgr.processReceived(&m_request);
    EXPECT_EQ(m_mgr.written(), "AT+BLEINIT?\r\n");
}

// The application and the connect thread share the record. A request of one
// while the other waits for its answer waits its turn (the lock's 1,000 ms at
// most) instead of being refused as busy; both get their own answer.
TEST_F(EspEngine, ARequestOfAnotherThreadWaitsWhileTheCallerBeforeItWaits)
{
    // Another part of the process waits on the clock meanwhile, as the
    // Bluetooth master's update thread of an earlier case did: the callers'
    // waits are told apart from it (a count of all waits moved the clock
    // before the second caller waited, which then waited for ever).
    plat::SyncEventC elsewhere(true, false);
    std::thread other([&] { plat::waitForSingle(elsewhere, 3600000); });
    ASSERT_TRUE(eventually([&] { return plat::detail::blockedWaitCount(elsewhere) == 1; }));
    struct EndOtherT
    {
        plat::SyncEventC& event;
        std::thread& thread;
        ~EndOtherT()
        {
            event.set();
            thread.join();
        }
    } endOther{elsewhere, other};
    auto first = std::async(std::launch::async, [&] { return m_mgr.bleInitQuery(&m_request, 1); });
    ASSERT_TRUE(eventually([&] { return m_mgr.isRequestPending() == 1; }));
    m_mgr.processReceived(&m_request);
    auto second = std::async(std::launch::async, [&] { return m_mgr.wifiModeQuery(&m_request, 1); });
    // Both blocked on the clock: the first on its answer, the second on its turn.
    // (Expectations, not assertions, from here: a failure still answers the
    // first caller, so no thread is left waiting.)
    EXPECT_TRUE(eventually([&] { return bothCallersWait(); }));
    feed("+BLEINIT:2\r\n");
    EXPECT_EQ(first.get(), 0);
    EXPECT_EQ(m_request.bleRole, 2);
    EXPECT_TRUE(eventually([&] { return m_mgr.isRequestPending() == 1; }));
    m_mgr.processReceived(&m_request);
    feed("+CWMODE:1\r\n");
    EXPECT_EQ(second.get(), 0);
    EXPECT_EQ(m_request.wifiMode, 1);
    EXPECT_EQ(m_mgr.written(), "AT+BLEINIT?\r\nAT+CWMODE?\r\n");

    // A caller whose answer does not come keeps its turn: the other thread
    // gives up after the lock's limit, sends nothing, and the first caller
    // still gets its answer.
    m_mgr.clearWritten();
    clearTraces();
    first = std::async(std::launch::async, [&] { return m_mgr.bleInitQuery(&m_request, 1); });
    ASSERT_TRUE(eventually([&] { return m_mgr.isRequestPending() == 1; }));
    m_mgr.processReceived(&m_request);
    second = std::async(std::launch::async, [&] { return m_mgr.wifiModeQuery(&m_request, 1); });
    // The clock moves once the second waits for its turn: moved before, its
    // wait would start after the move and never end.
    EXPECT_TRUE(eventually([&] { return bothCallersWait(); }));
    m_clock.advance(BTEspMgr::LOCK_WAIT_MS);
    EXPECT_EQ(second.get(), BTEspMgr::RC_TIMEOUT);
    EXPECT_TRUE(traced("requestSemSyn timeout"));
    feed("+BLEINIT:2\r\n");
    EXPECT_EQ(first.get(), 0);
    EXPECT_EQ(m_mgr.written(), "AT+BLEINIT?\r\n");
}

TEST_F(EspEngine, AnAnswerRecordEndsTheRequestAndTheFinalOkFindsNoneLeft)
{
    sent(m_mgr.bleInitQuery(&m_request, 0));
    feed("+BLEINIT:2\r\n");
    EXPECT_EQ(m_mgr.isRequestPending(), 0);
    EXPECT_EQ(m_request.bleRole, 2);
    EXPECT_EQ(m_mgr.takeRequestResult(), 0);
    feed("\r\nOK\r\n");
    EXPECT_EQ(m_mgr.isRequestPending(), 0);
    // The next request is sent and ends on its own answer.
    sent(m_mgr.wifiModeSet(&m_request, 1, 0));
    EXPECT_EQ(m_mgr.written(), "AT+BLEINIT?\r\nAT+CWMODE=1\r\n");
    feed("\r\nERROR\r\n");
    EXPECT_EQ(m_mgr.isRequestPending(), 0);
    EXPECT_EQ(m_mgr.takeRequestResult(), 1);
}

TEST_F(EspEngine, SendOkCompletesASendNeverARequest)
{
    sent(m_mgr.wifiModeQuery(&m_request, 0));
    feed("SEND OK\r\n");
    EXPECT_EQ(m_mgr.isRequestPending(), 1) << "1537 still pends";
    EXPECT_TRUE(m_mgr.lastSendOk());
    EXPECT_NE(m_request.done & EspRequestT::DONE_SEND_OK, 0);
    feed("SEND FAIL\r\n");
    EXPECT_EQ(m_mgr.isRequestPending(), 1);
    EXPECT_FALSE(m_mgr.lastSendOk());
    // Busy and carrier notices end nothing either.
    feed("busy p...\r\nNO CARRIER\r\n");
    EXPECT_EQ(m_mgr.isRequestPending(), 1);
    feed("+CWMODE:1\r\n");
    EXPECT_EQ(m_mgr.isRequestPending(), 0);
    EXPECT_EQ(m_request.wifiMode, 1);
}

TEST_F(EspEngine, TcpPayloadsArriveWholeOrInChunksOfAtMost1459Bytes)
{
    feed("+IPD,0,5:hello");
    ASSERT_EQ(g_events.size(), 1u) << "delivered by the event pass of the same pass";
    EXPECT_EQ(g_events[0].event, ESP_EVENT_DATA);
    EXPECT_EQ(g_events[0].link, 0);
    EXPECT_EQ(g_events[0].data, "hello");
    EXPECT_EQ(m_mgr.isRequestPending(), 0) << "the payload's hold is given back";

    g_events.clear();
    const std::string payload(2000, 'p');
    feed("+IPD,3,2000:" + payload.substr(0, 1000));
    EXPECT_TRUE(g_events.empty());
    EXPECT_EQ(m_mgr.isRequestPending(), 1) << "held while bytes are due";
    EXPECT_EQ(m_mgr.wifiModeQuery(&m_request, 0), BTEspMgr::RC_BUSY) << "no command between payload bytes";
    ringWrite(m_mgr.ring(), payload.data() + 1000, 500);
    m_mgr.processReceived(&m_request);
    ASSERT_EQ(g_events.size(), 1u) << "1,459 bytes at once";
    EXPECT_EQ(g_events[0].data.size(), 1459u);
    EXPECT_EQ(g_events[0].link, 3);
    feed(payload.substr(1500));
    ASSERT_EQ(g_events.size(), 2u);
    EXPECT_EQ(g_events[1].data.size(), 541u) << "the rest at the event pass";

    // Headers the engine does not take: a link outside 0 to 4, a length past 16 bits.
    g_events.clear();
    feed("+IPD,5,3:abc\r\n+IPD,0,70000:xyz\r\n");
    EXPECT_TRUE(g_events.empty());
    EXPECT_EQ(m_mgr.isRequestPending(), 0);
}

TEST_F(EspEngine, LinkRecordsRaiseTheirEventsOnceNoRequestPends)
{
    sent(m_mgr.ipStatus(&m_request, 0));
    feed("0,CONNECT\r\n");
    EXPECT_TRUE(g_events.empty()) << "a request pends";
    feed("\r\nOK\r\n");
    ASSERT_EQ(g_events.size(), 1u);
    EXPECT_EQ(g_events[0].event, ESP_EVENT_LINK_CONNECTED);
    EXPECT_EQ(g_events[0].link, 0);
    EXPECT_NE(m_request.links[0].state & EspLinkT::STATE_CONNECTED, 0);
    feed("0,CLOSED\r\n7,CONNECT\r\n");
    ASSERT_EQ(g_events.size(), 2u) << "a link record of another digit is ignored";
    EXPECT_EQ(g_events[1].event, ESP_EVENT_LINK_CLOSED);
    feed("WIFI DISCONNECT\r\nWIFI CONNECTED\r\n");
    ASSERT_EQ(g_events.size(), 4u);
    EXPECT_EQ(g_events[2].event, ESP_EVENT_WIFI_DISCONNECTED);
    EXPECT_EQ(g_events[3].event, ESP_EVENT_WIFI_CONNECTED);
}

TEST_F(EspEngine, GattWritesDeliverTheirValueWhateverLinesItSpans)
{
    // The value's second byte is a line feed: the line ends inside it.
    feed(std::string("+WRITE:0,1,5,,4,a\n", 18));
    EXPECT_TRUE(g_events.empty());
    feed("bc");
    ASSERT_EQ(g_events.size(), 1u);
    EXPECT_EQ(g_events[0].data, std::string("a\nbc", 4));
    EXPECT_EQ(g_events[0].link, -1);
    feed("\r\n");
    // Connection 1 and characteristic 6 deliver nothing; 7 notes indications.
    g_events.clear();
    feed("+WRITE:1,1,5,,3,xyz\r\n+WRITE:0,1,6,,3,xyz\r\n");
    EXPECT_TRUE(g_events.empty());
    feed("+WRITE:0,1,7,1,2,\x01\x02\r\n");
    EXPECT_NE(m_request.state & EspRequestT::STATE_INDICATIONS, 0);
    feed("+WRITE:0,1,5,,3,xyz\r\n");
    ASSERT_EQ(g_events.size(), 1u);
    EXPECT_EQ(g_events[0].data, "xyz");
    // The payload never reaches the trace, only its byte count.
    EXPECT_FALSE(traced("xyz"));
    EXPECT_TRUE(traced("^^^ +WRITE:0,1,5,,3 (3 bytes)"));
}

// A write's value is read by the length its head gives, whatever it holds
// (more than a module line takes, module answers, a record's head); a
// value not delivered (another connection, another characteristic) is
// passed over by its length. A peer's "OK" never ends a pending request.
TEST_F(EspEngine, AWritesValueIsReadByItsLengthNeverAsLines)
{
    sent(m_mgr.wifiModeSet(&m_request, 2, 0));
    const std::string value = "OK\r\nERROR\r\n+IPD,0,3:abc" + std::string(600, 'v') + "\r\n";
    feed("+WRITE:0,1,5,," + std::to_string(value.size()) + "," + value);
    ASSERT_EQ(g_events.size(), 1u);
    EXPECT_EQ(g_events[0].data, value);
    EXPECT_EQ(g_events[0].link, -1);
    EXPECT_EQ(m_mgr.isRequestPending(), 1) << "the peer's lines are no answers";

    g_events.clear();
    feed("+WRITE:1,1,5,,300," + std::string(296, 'w') + "OK\r\n");
    feed("+WRITE:0,1,6,,4,OK\r\n");
    feed("+WRITE:0,1,7,1,2,OK");
    EXPECT_TRUE(g_events.empty());
    EXPECT_NE(m_request.state & EspRequestT::STATE_INDICATIONS, 0);
    EXPECT_EQ(m_mgr.isRequestPending(), 1);
    feed("\r\nOK\r\n");
    EXPECT_EQ(m_mgr.isRequestPending(), 0);
    EXPECT_EQ(m_mgr.takeRequestResult(), 0);
    EXPECT_FALSE(traced("line over 255 characters dropped"));
}

// A write whose head announces more bytes than follow (a damaged record),
// on each characteristic and connection: its value, delivered or passed
// over, holds the module as a payload does (a request meanwhile meets it
// busy and sends nothing, so no answer goes with the value) and is given
// up, nothing of it handed on, once its bytes have stopped for the quiet
// time. Then every request is answered and the module's link records are
// seen as such, never as the phone's data.
TEST_F(EspEngine, AWriteAnnouncedLongerThanItIsEndsWhenItsBytesStop)
{
    const char* const heads[] = {"+WRITE:0,1,5,,", "+WRITE:1,1,5,,", "+WRITE:0,1,6,,", "+WRITE:0,1,7,1,"};
    const unsigned lengths[] = {40, 65535};
    for (const char* head : heads)
    {
        for (const unsigned length : lengths)
        {
            SCOPED_TRACE(std::string(head) + std::to_string(length));
            g_events.clear();
            clearTraces();
            m_mgr.clearWritten();
            feed("0,CONNECT\r\n+BLECONN:0,\"aa:bb:cc:dd:ee:ff\"\r\n");
            ASSERT_NE(m_request.state & EspRequestT::STATE_BLE_PEER, 0);
            g_events.clear();
            feed(std::string(head) + std::to_string(length) + ",abc\r\n");
            EXPECT_EQ(m_mgr.wifiModeQuery(&m_request, 0), BTEspMgr::RC_BUSY);
            m_clock.advance(BTEspMgr::VALUE_QUIET_MS);
            m_mgr.processReceived(&m_request);
            EXPECT_EQ(m_mgr.isRequestPending(), 1) << "not yet over";
            m_clock.advance(1);
            m_mgr.processReceived(&m_request);
            EXPECT_EQ(m_mgr.isRequestPending(), 0);
            EXPECT_TRUE(traced("write value incomplete, " + std::to_string(length - 5) + " bytes not received"));
            EXPECT_EQ(m_mgr.written(), "") << "nothing was sent while the value was due";
            for (int i = 0; i < 5; ++i)
            {
                m_mgr.clearWritten();
                sent(m_mgr.wifiModeSet(&m_request, 1 + i % 2, 0));
                EXPECT_EQ(m_mgr.written(), "AT+CWMODE=" + std::to_string(1 + i % 2) + "\r\n");
                feed("\r\nOK\r\n");
                EXPECT_EQ(m_mgr.isRequestPending(), 0) << i;
                EXPECT_EQ(m_mgr.takeRequestResult(), 0) << i;
            }
            feed("WIFI DISCONNECT\r\n0,CLOSED\r\n+BLEDISCONN:0\r\n");
            ASSERT_EQ(g_events.size(), 2u);
            EXPECT_EQ(g_events[0].event, ESP_EVENT_WIFI_DISCONNECTED);
            EXPECT_EQ(g_events[1].event, ESP_EVENT_LINK_CLOSED);
            EXPECT_EQ(g_events[1].link, 0);
            EXPECT_EQ(m_request.state & EspRequestT::STATE_BLE_PEER, 0);
            // A whole write after it is read as ever.
            g_events.clear();
            feed("+WRITE:0,1,5,,4,next\r\n");
            ASSERT_EQ(g_events.size(), 1u);
            EXPECT_EQ(g_events[0].data, "next");
        }
    }
}

// A value whose bytes come in pieces is whole as long as they keep coming:
// a pause shorter than the quiet time, or bytes that wait in the ring for a
// late pass, however late.
TEST_F(EspEngine, AWritesValueThatKeepsComingIsWholeHoweverLateThePass)
{
    feed("+WRITE:0,1,5,,9,abc");
    m_clock.advance(BTEspMgr::VALUE_QUIET_MS - 100);
    m_mgr.processReceived(&m_request);
    feed("def");
    m_clock.advance(BTEspMgr::VALUE_QUIET_MS * 4);
    ringWriteString(m_mgr.ring(), "ghi\r\n");
    m_mgr.processReceived(&m_request);
    ASSERT_EQ(g_events.size(), 1u);
    EXPECT_EQ(g_events[0].data, "abcdefghi");
    // Passed over alike: the request after it is answered.
    feed("+WRITE:0,1,6,,6,abc");
    m_clock.advance(BTEspMgr::VALUE_QUIET_MS * 4);
    ringWriteString(m_mgr.ring(), "OK\r\n");
    m_mgr.processReceived(&m_request);
    EXPECT_EQ(m_mgr.isRequestPending(), 0);
    sent(m_mgr.wifiModeSet(&m_request, 1, 0));
    feed("\r\nOK\r\n");
    EXPECT_EQ(m_mgr.isRequestPending(), 0);
    EXPECT_EQ(m_mgr.takeRequestResult(), 0);
    EXPECT_FALSE(traced("write value incomplete"));
}

TEST_F(EspEngine, ALineOver255CharactersIsDroppedAndTraced)
{
    sent(m_mgr.wifiModeSet(&m_request, 2, 0));
    feed(std::string(300, 'L') + "\r\n");
    EXPECT_EQ(m_mgr.isRequestPending(), 1);
    EXPECT_TRUE(traced("line over 255 characters dropped"));
    // A long record of the access point keeps its password out of the trace.
    feed("+CWSAP:\"a\",\"secretpw\"," + std::string(280, '1') + "\r\n");
    for (const std::string& t : traces())
        EXPECT_EQ(t.find("secr"), std::string::npos) << t;
    feed("OK\r\n");
    EXPECT_EQ(m_mgr.isRequestPending(), 0);
    EXPECT_EQ(m_mgr.takeRequestResult(), 0);
}

TEST_F(EspEngine, TheJoinEscapesItsTextsAndNoTraceHoldsThePassword)
{
    sent(m_mgr.wifiJoin(&m_request, "net", "p\"a,s\\s", 0));
    EXPECT_EQ(m_mgr.written(), "AT+CWJAP=\"net\",\"p\\\"a\\,s\\\\s\"\r\n");
    // Echoed, as a module that still echoes would.
    feed("AT+CWJAP=\"net\",\"p\\\"a\\,s\\\\s\"\r\nWIFI CONNECTED\r\nWIFI GOT IP\r\n\r\nOK\r\n");
    EXPECT_EQ(m_mgr.isRequestPending(), 0);
    EXPECT_NE(m_request.state & EspRequestT::STATE_GOT_IP, 0);
    ASSERT_EQ(g_events.size(), 2u);
    EXPECT_EQ(g_events[0].event, ESP_EVENT_WIFI_CONNECTED);
    EXPECT_EQ(g_events[1].event, ESP_EVENT_GOT_IP);
    EXPECT_TRUE(traced("---AT+CWJAP=\"net\",***"));
    EXPECT_TRUE(traced("^^^ AT+CWJAP=\"net\",***"));
    for (const std::string& t : traces())
        EXPECT_EQ(t.find("p\\\"a"), std::string::npos) << t;
}

TEST_F(EspEngine, ASilentModuleEndsTheRequestJustBeforeTheCallersWait)
{
    m_mgr.startUpdateThread();
    struct CaseT
    {
        uint16_t code;
        uint64_t earliest;
        uint64_t latest;
    };
    const CaseT cases[] = {{BTEspMgr::BLE_INIT_SET, 9980, 10000}, {BTEspMgr::STATION_ADDR_QUERY, 2980, 3000}};
    for (const CaseT& c : cases)
    {
        const uint64_t start = m_clock.nowMs();
        int result = -1;
        {
            ClockPumpC pump(m_clock, 5, {}, bothWait);
            if (c.code == BTEspMgr::BLE_INIT_SET)
                result = m_mgr.bleInitSet(&m_request, 2, 1);
            else
            {
                EspStationAddressT address{};
                char text[16];
                result = m_mgr.stationAddrQuery(&m_request, &address, text, sizeof text, 1);
            }
        }
        const uint64_t took = m_clock.nowMs() - start;
        EXPECT_TRUE(result == BTEspMgr::RC_FAILED || result == BTEspMgr::RC_TIMEOUT) << result;
        EXPECT_GE(took, c.earliest) << c.code;
        EXPECT_LE(took, c.latest + 10) << c.code;
        // The pump may move the clock past the update thread's end of the
        // request while that thread, its wait already over, has not run yet
        // (a loaded machine): the next case starts once it has.
        EXPECT_TRUE(eventually([&] { return m_mgr.isRequestPending() == 0; })) << c.code;
    }
    // The next request proceeds: the module answers now.
    m_mgr.clearWritten();
    auto next = std::async(std::launch::async, [&] { return m_mgr.atTest(&m_request, 1); });
    // The clock stands still: the update thread is woken by hand.
    ASSERT_TRUE(eventually([&] { return m_mgr.isRequestPending() == 1; }));
    m_mgr.signalEvent(BtmChannelC::EVENT_DATA_ARRIVED);
    ASSERT_TRUE(eventually([&] { return m_mgr.written() == "AT\r\n"; }));
    ringWriteString(m_mgr.ring(), "\r\nOK\r\n");
    m_mgr.signalEvent(BtmChannelC::EVENT_DATA_ARRIVED);
    EXPECT_EQ(next.get(), 0);
}

// Opening on a module that stays silent, or whose power is refused.
TEST(EspOpening, FailsWithEightOnASilentModuleAndSevenWithoutPower)
{
    plat::ManualClockC clock;
    plat::ClockC::install(&clock);
    std::mutex lock;
    std::vector<std::string> lines;
    plat::setDebugSink([&](const std::string& line) {
        std::lock_guard<std::mutex> guard(lock);
        lines.push_back(line);
    });
    auto tracedLine = [&](const std::string& text) {
        std::lock_guard<std::mutex> guard(lock);
        for (const std::string& l : lines)
            if (l.find(text) != std::string::npos)
                return true;
        return false;
    };
    {
        EngineMgrC mgr;
        mgr.m_answerOpening = false;
        EspRequestT request{};
        mgr.startUpdateThread();
        const uint64_t start = clock.nowMs();
        int result = -1;
        {
            ClockPumpC pump(clock, 10, {}, bothWait);
            result = mgr.openModule(&request, 115200, nullptr);
        }
        EXPECT_EQ(result, BTEspMgr::RC_NO_ANSWER);
        EXPECT_TRUE(tracedLine("6-1- Init_GetPara failed: 5."));
        EXPECT_EQ(mgr.written(), "AT\r\nAT\r\nAT\r\nAT\r\nAT\r\n") << "five tries";
        EXPECT_GE(clock.nowMs() - start, 1500u + 5u * 1980u);
        mgr.stopUpdateThread();
    }
    {
        plat::RadioModuleDriverC::instance().refuseCode(BTEspMgr::POWER_ON, true);
        EngineMgrC mgr;
        EspRequestT request{};
        EXPECT_EQ(mgr.openModule(&request, 115200, nullptr), BTEspMgr::RC_NO_POWER);
        EXPECT_EQ(request.lastResult, BTEspMgr::RC_NO_POWER);
        EXPECT_TRUE(tracedLine("BT Esp open failed."));
        EXPECT_EQ(mgr.written(), "");
        plat::RadioModuleDriverC::instance().reset();
    }
    {
        plat::RadioModuleDriverC::instance().refuseCode(BTEspMgr::POWER_OFF, true);
        EngineMgrC mgr;
        EXPECT_EQ(mgr.closeModule(), 1);
        EXPECT_TRUE(tracedLine("BT Esp close failed."));
        plat::RadioModuleDriverC::instance().reset();
    }
    plat::setDebugSink({});
    plat::ClockC::install(nullptr);
}

TEST(EspCommands, EveryCodeWithACommandBuildsThePartsText)
{
    const EspUartT uart{115200, {8, 1, 0, 3}};
    const EspAdvParamT adv{{32, 64, 0, 0, 7, 0, 0}, "00:00:00:00:00:00"};
    const EspBleConnT conn{0, "24:0a:c4:09:3e:01", 0};
    const EspValueT value{0, 1, 6, 4, reinterpret_cast<const uint8_t*>("abcd")};
    const EspServerT server{1, 8080};
    const EspSoftApT ap{"ap", "secret", 5, 3, 4, 0};
    auto p = [](uint32_t a = 0, uint32_t b = 0, uint32_t c = 0, uint32_t d = 0, uint32_t e = 0) {
        EspParamsT params{};
        params.p[0] = a;
        params.p[1] = b;
        params.p[2] = c;
        params.p[3] = d;
        params.p[4] = e;
        return params;
    };
    auto text = [](const char* a, const char* b = nullptr, uint32_t p1 = 0) {
        EspParamsT params{};
        params.text[0] = a;
        params.text[1] = b;
        params.p[0] = p1;
        return params;
    };
    auto data = [](const void* d) {
        EspParamsT params{};
        params.data[0] = const_cast<void*>(d);
        return params;
    };
    struct CaseT
    {
        uint16_t code;
        EspParamsT params;
        const char* command;
    };
    const CaseT cases[] = {
        {5, p(), "AT"},
        {8, p(), "ATE0"},
        {6, p(), "AT+RST"},
        {7, p(), "AT+RESTORE"},
        {513, p(), "AT+GMR"},
        {514, p(), "AT+UART_DEF?"},
        {516, p(uart.baud, 8, 1, 0, 3), "AT+UART_DEF=115200,8,1,0,3"},
        {517, p(2), "AT+SLEEP=2"},
        {518, p(78, 78, 78, 78), "AT+RFPOWER=78,78,78,78"},
        {519, p(1), "AT+SYSLOG=1"},
        {1031, p(), "AT+BLEINIT?"},
        {1032, p(2), "AT+BLEINIT=2"},
        {1033, p(), "AT+BLEADDR?"},
        {1034, text("24:0a:c4:09:3e:01"), "AT+BLEADDR=1,\"24:0a:c4:09:3e:01\""},
        {1035, p(), "AT+BLENAME?"},
        {1036, text("Orla"), "AT+BLENAME=\"Orla\""},
        {1037, p(), "AT+BLESCANPARAM?"},
        {1038, p(0, 0, 0, 100, 50), "AT+BLESCANPARAM=0,0,0,100,50"},
        {1039, p(1), "AT+BLESCAN=1"},
        {1040, text("1122"), "AT+BLESCANRSPDATA=\"1122\""},
        {1041, p(), "AT+BLEADVPARAM?"},
        {1042, data(&adv), "AT+BLEADVPARAM=32,64,0,0,7,0,0,\"00:00:00:00:00:00\""},
        {1043, text("0201"), "AT+BLEADVDATA=\"0201\""},
        {1044, p(), "AT+BLEADVSTART"},
        {1045, p(), "AT+BLEADVSTOP"},
        {1046, p(), "AT+BLECONN?"},
        {1047, data(&conn), "AT+BLECONN=0,\"24:0a:c4:09:3e:01\",0"},
        {1048, p(), "AT+BLECONNPARAM?"},
        {1050, text("aa:bb", nullptr, 0), "AT+BLEDISCONN=0,\"aa:bb\""},
        {1051, p(0, 251), "AT+BLEDATALEN=0,251"},
        {1052, p(), "AT+BLECFGMTU?"},
        {1053, p(0, 200), "AT+BLECFGMTU=0,200"},
        {1056, p(), "AT+BLEGATTSSRVCRE"},
        {1057, p(), "AT+BLEGATTSSRVSTART"},
        {1058, p(), "AT+BLEGATTSSRVSTOP"},
        {1059, p(), "AT+BLEGATTSSRV?"},
        {1060, p(), "AT+BLEGATTSCHAR?"},
        {1061, data(&value), "AT+BLEGATTSNTFY=0,1,6,4"},
        {1062, data(&value), "AT+BLEGATTSIND=0,1,6,4"},
        {1063, data(&value), "AT+BLEGATTSSETATTR=0,1,6,4"},
        {1064, p(1, 1, 7, 1, 5), "AT+BLESPPCFG=1,1,7,1,5"},
        {1064, p(0), "AT+BLESPPCFG=0"},
        {1065, p(), "AT+BLESPP"},
        {1537, p(), "AT+CWMODE?"},
        {1538, p(1), "AT+CWMODE=1"},
        {1539, p(), "AT+CWJAP?"},
        {1540, text("my,net", "pw"), "AT+CWJAP=\"my\\,net\",\"pw\""},
        {1541, p(), "AT+CWLAPOPT=1,7"},
        {1542, p(), "AT+CWLAP"},
        {1543, text("orla-net"), "AT+CWLAP=\"orla-net\""},
        {1545, p(), "AT+CWSAP?"},
        {1546, data(&ap), "AT+CWSAP=\"ap\",\"secret\",5,3,4,0"},
        {1547, p(), "AT+CWLIF"},
        {1793, p(), "AT+CIPSTATUS"},
        {1801, p(), "AT+CIPSTA?"},
        {1802, text("192.168.1.9", nullptr, 11), "AT+CIPSTA=\"192.168.1.9\""},
        {1814, p(1), "AT+CIPMUX=1"},
        {1816, data(&server), "AT+CIPSERVER=1,8080"},
        {1822, p(3600), "AT+CIPSTO=3600"},
        {1828, p(1), "AT+CIPDINFO=1"},
    };
    for (const CaseT& c : cases)
    {
        char out[BTEspMgr::COMMAND_BYTES];
        int n = BTEspMgr::buildCommand(c.code, c.params, out, sizeof out);
        EXPECT_EQ(std::string(out, n > 0 ? size_t(n) : 0), c.command) << c.code;
    }
    char out[8];
    EXPECT_EQ(BTEspMgr::buildCommand(1830, p(), out, sizeof out), -1) << "the payload marker has no command";
    EXPECT_EQ(BTEspMgr::buildCommand(1040, text("0123456789"), out, sizeof out), -2) << "does not fit";
    const EspServerT off{0, 0};
    char plain[32];
    BTEspMgr::buildCommand(1816, data(&off), plain, sizeof plain);
    EXPECT_STREQ(plain, "AT+CIPSERVER=0");
}
} // namespace
