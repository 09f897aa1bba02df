#include "SmmFixture.h"

#include "devices/channels/DeviceErrorTableC.h"
#include "devices/sensors/EDMCtrlC.h"
#include "platform/ManualClockC.h"
#include "platform/RegistryC.h"
#include "platform/Text.h"

#include <atomic>
#include <future>

namespace
{
// The measurement manager, the real pools and the device error table; the
// controller is driven directly (reply handlers) or on a scripted EDM.
class EdmFixture : public SmmFixture
{
protected:
    void SetUp() override
    {
        SmmFixture::SetUp();
        DeviceErrorTableC::getInstance();
        m_tmc = TMCMgrC::getInstance();
        m_edm = EDMCtrlC::getInstance();
    }
    void TearDown() override
    {
        EDMCtrlC::destroyInstance();
        if (m_clockInstalled)
            plat::ClockC::install(nullptr);
        DeviceErrorTableC::destroyInstance();
        plat::removePort(u"COM3:");
        SmmFixture::TearDown();
    }

    TmcRequestT requestOf(int kind, int slot = 0)
    {
        TmcRequestT r;
        r.id = 7;
        r.kind = kind;
        r.slot = slot;
        r.timeoutMs = 9000;
        return r;
    }
    bool taken(TmcSlotRecordT& record, int slot = 0) { return m_tmc->takeSlotResult(record, slot); }
    unsigned short edmError()
    {
        unsigned short code = 0xFFFF;
        DeviceErrorTableC::getInstance()->getDeviceError(TMC_SENSOR_DEVICE(2), code);
        return code;
    }
    void setEdmError(unsigned short code) { DeviceErrorTableC::getInstance()->setDeviceError(TMC_SENSOR_DEVICE(2), code); }

    // Starts the controller on the scripted EDM under a manual clock; the
    // start-up exchange is over when this returns.
    bool startOn(ScriptedBoardC& device)
    {
        plat::ClockC::install(&m_clock);
        m_clockInstalled = true;
        if (!device.start() || !m_edm->init() || !m_edm->startThread())
            return false;
        return eventually([&] { return device.count("EDM,GET,MAFV:0") >= 1; }) &&
               eventually([&] {
                   TmcSlotRecordT r;
                   return taken(r) && r.request.kind == TMC_KIND_VERSION;
               });
    }
    // Moves the manual clock on in steps until done says so (at most limit
    // ms). The EDM thread reads its port in real time and looks at the clock
    // between reads: each step gives it a few ms to act on the new time.
    uint64_t advanceUntil(const std::function<bool()>& done, uint64_t step, uint64_t limit)
    {
        uint64_t moved = 0;
        while (!eventually(done, std::chrono::milliseconds(5)))
        {
            if (moved >= limit)
            {
                // A slow machine (a sanitizer): the controller's thread has
                // not yet caught up with the clock; give it real time.
                eventually(done);
                break;
            }
            m_clock.advance(step);
            moved += step;
        }
        return moved;
    }

    plat::ManualClockC m_clock;
    bool m_clockInstalled = false;
    TMCMgrC* m_tmc = nullptr;
    EDMCtrlC* m_edm = nullptr;
};

// Answers the start-up and every version query, and whatever the table says.
std::string edmAnswer(const std::string& command, const std::map<std::string, std::string>& table)
{
    auto it = table.find(command);
    if (it != table.end())
        return it->second;
    if (command == "a")
        return "?\r\n";
    if (command == "EDM,GET,MAFV:0")
        return "#MAFV,TEST_FWV0100,BOOT0100,HW0002\r\n";
    return "";
}

struct MeasureCaseT
{
    const char* name;
    int kind;
    const char* reply;
    bool delivered;
    short rc;
    double value;
    short valid;            // status 160 afterwards (-1: not looked at)
    int deviceError;        // -1: unchanged
};

TEST_F(EdmFixture, ReplyHandlersParseEachReplyAsTheKindAsks)
{
    const MeasureCaseT cases[] = {
        {"distance", 14, "#DIST,012.34560\r\n", true, 0, 12.3456, 1, -1},
        {"distance beyond 1 km", 14, "#DIST,1234.5678\r\n", true, 0, 1234.5678, 1, -1},
        {"too short", 14, "#DIST,000.20000\r\n", true, 1292, 0.0, 0, 600},
        {"16 characters", 14, "#DIST,12.34560\r\n", true, 1292, 0.0, 0, -1},
        {"not a number", 14, "#DIST,01x.34560\r\n", true, 1292, 0.0, 0, -1},
        // Garbled lines that strtod would read as infinite or as not a number.
        {"exponent beyond a double", 14, "#DIST,1234.E999\r\n", true, 1292, 0.0, 0, -1},
        {"not a number in brackets", 14, "#DIST,nan(1234)\r\n", true, 1292, 0.0, 0, -1},
        {"alive check then distance", 1, "#DIST,005.00000\r\n", true, 0, 5.0, 1, -1},
        {"EDM error", 14, "%E0405\r\n", true, 1292, 0.0, -1, 405},
        {"time-out", 14, "%E1000\r\n", true, 1292, 0.0, -1, 0},
        {"abandoned", 14, "%E999\r\n", true, 1292, 0.0, -1, -1},
        {"acknowledgement", 14, "EOK\r\n", true, 0, 0.0, -1, -1},
        {"signal full", 4, "#SLRV,2400,0000\r\n", true, 0, 100.0, -1, -1},
        {"signal none", 5, "#SLRV,1234,1234\r\n", true, 0, 0.0, -1, -1},
        // B above A wraps round in unsigned 32 bits: (2^32 - 1) * 100 mod 2^32 / 2400.
        {"signal wraps", 4, "#SLRV,0000,0001\r\n", true, 0, double(uint32_t(0xFFFFFFFFu * 100u) / 2400u), -1, -1},
        {"signal malformed", 4, "#SLRV,24x0,0000\r\n", false, 0, 0.0, -1, -1},
        {"signal with an exponent", 4, "#SLRV,9e99,0000\r\n", false, 0, 0.0, -1, -1},
        {"version malformed", 18, "#MAFV,NO_F_HERE\r\n", false, 0, 0.0, -1, -1},
        {"clear delivered unchanged", 3, "#MAFV,whatever\r\n", true, 0, 0.0, -1, -1},
        {"tracking kind consumed", 15, "#DIST,010.00000\r\n", false, 0, 0.0, -1, -1},
    };
    for (const MeasureCaseT& c : cases)
    {
        SCOPED_TRACE(c.name);
        CPLMgr::getInstance()->setStatus(160, 5);
        setEdmError(77);
        TmcSlotRecordT record;
        taken(record);
        m_edm->dispatchReply(c.reply, requestOf(c.kind));
        ASSERT_EQ(taken(record), c.delivered);
        if (c.delivered)
        {
            EXPECT_EQ(record.result.rc, c.rc);
            EXPECT_NEAR(record.result.value, c.value, 1e-9);
            EXPECT_EQ(record.request.kind, c.kind);
        }
        if (c.valid >= 0)
        {
            EXPECT_EQ(status(160), c.valid);
        }
        EXPECT_EQ(edmError(), c.deviceError < 0 ? 77 : c.deviceError);
        if ((c.kind == 4 || c.kind == 5) && c.delivered)
        {
            EXPECT_EQ(sysValue(528), c.value);
        }
    }
}

TEST_F(EdmFixture, VersionReplySetsValueFlagAndRegistry)
{
    plat::RegistryC key;
    ASSERT_EQ(key.createKey(plat::RegRootT::CurrentUser, u"ControlPanel\\Varda"), plat::Rc::Ok);
    ASSERT_EQ(key.setString(u"EDM", u"EDM.1.00.x"), plat::Rc::Ok);
    EXPECT_FALSE(m_edm->isVersionKnown());
    m_edm->dispatchReply("#MAFV,EDMBOARD_FWV0123,BOOT0100\r\n", requestOf(TMC_KIND_VERSION));
    EXPECT_TRUE(m_edm->isVersionKnown());
    EXPECT_FLOAT_EQ(float(sysValue(595)), 1.23f);
    std::u16string value;
    ASSERT_EQ(key.queryString(u"EDM", value), plat::Rc::Ok);
    EXPECT_EQ(plat::wideToAnsi(value), "EDM.1.23.x");
    TmcSlotRecordT record;
    EXPECT_TRUE(taken(record));

    // A value without a dot stays as it is.
    ASSERT_EQ(key.setString(u"EDM", u"unknown"), plat::Rc::Ok);
    m_edm->dispatchReply("#MAFV,EDMBOARD_FWV0200,BOOT0100\r\n", requestOf(TMC_KIND_VERSION));
    ASSERT_EQ(key.queryString(u"EDM", value), plat::Rc::Ok);
    EXPECT_EQ(plat::wideToAnsi(value), "unknown");
    EXPECT_FLOAT_EQ(float(sysValue(595)), 2.0f);
}

TEST_F(EdmFixture, TextSlotKeepsAnswersButNotAbandonsOrAcknowledgedKeys)
{
    TmcRequestT text = requestOf(TMC_KIND_TEXT, 1);
    std::strcpy(text.text, "XY\r\n");
    TmcSlotRecordT record;
    m_edm->dispatchReply("ANSWER\r\n", text);
    ASSERT_TRUE(taken(record, 1));
    EXPECT_STREQ(record.result.text, "ANSWER\r\n");
    m_edm->dispatchReply("%E999\r\n", text);
    EXPECT_FALSE(taken(record, 1));
    std::strcpy(text.text, "k\r\n");
    m_edm->dispatchReply("EOK\r\n", text);
    EXPECT_FALSE(taken(record, 1));
    std::strcpy(text.text, "z\r\n");
    m_edm->dispatchReply("EOK\r\n", text);
    EXPECT_TRUE(taken(record, 1));
    // Other kinds never answer in the text slot.
    m_edm->dispatchReply("ANSWER\r\n", requestOf(TMC_KIND_SINGLE, 1));
    EXPECT_FALSE(taken(record, 1));
    EXPECT_TRUE(EDMCtrlC::isContinuousCommand("EDM,GET,DISN:2\r\n"));
    EXPECT_FALSE(EDMCtrlC::isContinuousCommand("EDM,GET,DISN:0\r\n"));
}

TEST_F(EdmFixture, SingleMeasurementsOnTheWireAndTheirFailures)
{
    std::atomic<int> silent{0};
    ScriptedBoardC device(
        [&](const std::string& c) -> std::string {
            if (silent.load() != 0 && c == "EDM,GET,DISP:0")
                return "";
            return edmAnswer(c, {{"EDM,GET,DISP:0", "#DIST,001.00000\r\n#DIST,002.50000\r\n"},
                                 {"EDM,GET,DISN:3", "%E0405\r\n"}});
        },
        u"COM3:");
    ASSERT_TRUE(startOn(device));
    EXPECT_TRUE(device.count("a") == 1);

    // Two complete lines in one read: only the second counts.
    CPLMgr::getInstance()->setStatus(161, 0);
    ASSERT_EQ(m_tmc->measDist(TMC_MEASURE_PRG(14), false), 0);
    TmcSlotRecordT record;
    ASSERT_TRUE(eventually([&] { return taken(record); }));
    EXPECT_EQ(record.result.rc, 0);
    EXPECT_DOUBLE_EQ(record.result.value, 2.5);
    EXPECT_EQ(status(160), 1);
    EXPECT_TRUE(eventually([&] { return status(167) == 0; }));

    // An error reply of the EDM.
    CPLMgr::getInstance()->setStatus(161, 7);
    ASSERT_EQ(m_tmc->measDist(TMC_MEASURE_PRG(14), false), 0);
    ASSERT_TRUE(eventually([&] { return taken(record); }));
    EXPECT_EQ(record.result.rc, 1292);
    EXPECT_EQ(edmError(), 405);

    // No answer: the time-out's synthetic reply, device error 0.
    silent.store(1);
    CPLMgr::getInstance()->setStatus(161, 0);
    ASSERT_EQ(m_tmc->measDist(TMC_MEASURE_PRG(14), false), 0);
    bool timedOut = false;
    advanceUntil([&] { return timedOut = timedOut || taken(record); }, 500, 20000);
    ASSERT_TRUE(timedOut);
    EXPECT_EQ(record.result.rc, 1292);
    EXPECT_EQ(edmError(), 0);
    EXPECT_EQ(status(160), 0);
    // Not a line in the whole wait: the measurement manager hears that the
    // EDM is silent, until its next line.
    EXPECT_TRUE(m_tmc->isBoardSilent());
    silent.store(0);
    ASSERT_EQ(m_tmc->measDist(TMC_MEASURE_PRG(14), false), 0);
    ASSERT_TRUE(eventually([&] { return taken(record); }));
    EXPECT_EQ(record.result.rc, 0);
    EXPECT_FALSE(m_tmc->isBoardSilent());

    // Mode 8: nothing is sent and the caller's wait runs out at 15 s.
    const size_t before = device.received().size();
    CPLMgr::getInstance()->setStatus(161, 8);
    auto caller = std::async(std::launch::async, [&] { return m_tmc->measDist(TMC_MEASURE_PRG(14), true); });
    ASSERT_TRUE(eventually([&] { return !m_tmc->hasPendingRequest(); }));
    const uint64_t moved = advanceUntil(
        [&] { return caller.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready; }, 250, 30000);
    EXPECT_EQ(caller.get(), 6);
    EXPECT_GE(moved, 15000u);
    EXPECT_LE(moved, 16000u);
    // The time-out's closing version query may still be on its way.
    const std::vector<std::string> after = device.received();
    for (size_t i = before; i < after.size(); ++i)
        EXPECT_EQ(after[i].rfind("EDM,GET,DIS", 0), std::string::npos) << after[i];
}

// A setting the status pool sends (the laser pointer) and, right behind it,
// a distance, as a fast client asks for them: the setting's "EOK" is its own
// answer, never taken for the distance's. The EDM measures before it answers
// the distance, so the acknowledgement and the distance arrive apart, as on
// the instrument: the board answers the distance once the setting's answer
// has been delivered (or, were it taken for the distance, after a while).
TEST_F(EdmFixture, ACommandsAnswerIsNotTakenForTheNextRequests)
{
    std::atomic<bool> acknowledged{false};
    ScriptedBoardC device(
        [&](const std::string& c) {
            if (c == "EDM,GET,DISP:0")
                eventually([&] { return acknowledged.load(); }, std::chrono::milliseconds(2000));
            return edmAnswer(c, {{"EDM,SET,EMSL:9", "EOK\r\n"}, {"EDM,GET,DISP:0", "#DIST,012.34560\r\n"}});
        },
        u"COM3:");
    ASSERT_TRUE(startOn(device));
    CPLMgr::getInstance()->setStatus(161, 0);
    for (int round = 0; round < 3; ++round)
    {
        SCOPED_TRACE(round);
        acknowledged.store(false);
        ASSERT_TRUE(m_tmc->queueEdmText("EDM,SET,EMSL:9\r\n", 0));
        ASSERT_EQ(m_tmc->measDist(TMC_MEASURE_PRG(14), false), 0);
        TmcSlotRecordT record;
        bool textAnswered = false;
        ASSERT_TRUE(eventually([&] {
            if (!taken(record))
                return false;
            if (record.request.kind == TMC_KIND_TEXT)
            {
                textAnswered = true;
                acknowledged.store(true);
            }
            return record.request.kind == 14;
        }));
        EXPECT_TRUE(textAnswered) << "the setting's answer delivered as its own";
        EXPECT_EQ(record.result.rc, 0);
        EXPECT_DOUBLE_EQ(record.result.value, 12.3456);
    }
}

TEST_F(EdmFixture, TrackingEndsForANewRequestOrItsTimeOut)
{
    std::atomic<int> trackLines{0};
    ScriptedBoardC device(
        [&](const std::string& c) -> std::string {
            if (c == "EDM,GET,DISN:2" || c == "EDM,GET,DISP:2")
            {
                ++trackLines;
                return "#DIST,010.00000\r\n";
            }
            if (c == "XY")
                return "ANSWER\r\n";
            return edmAnswer(c, {{"EDM,GET,SLRV:2", "#SLRV,1200,0000\r\n"}});
        },
        u"COM3:");
    ASSERT_TRUE(startOn(device));

    // Mode 9 tracks without a prism; every line is a delivered distance.
    CPLMgr::getInstance()->setStatus(161, 9);
    ASSERT_EQ(m_tmc->measDist(TMC_MEASURE_PRG(14), false), 0);
    TmcSlotRecordT record;
    ASSERT_TRUE(eventually([&] { return taken(record); }));
    EXPECT_DOUBLE_EQ(record.result.value, 10.0);
    ASSERT_TRUE(eventually([&] { return status(167) == 2; }));
    EXPECT_TRUE(m_edm->continuousFlag());
    // The EDM streams on its own; the thread hands on each line.
    ASSERT_TRUE(eventually([&] {
        device.push("#DIST,011.00000\r\n");
        return eventually([&] { return taken(record) && record.result.value == 11.0; }, std::chrono::milliseconds(20));
    }));

    // A new request ends tracking at once: its record gets 1292 and the
    // new request runs next.
    ASSERT_TRUE(m_tmc->queueEdmText("XY\r\n", 1));
    ASSERT_TRUE(eventually([&] { return taken(record, 1); }));
    EXPECT_STREQ(record.result.text, "ANSWER\r\n");
    ASSERT_TRUE(taken(record, 0));
    EXPECT_EQ(record.request.kind, 14);
    EXPECT_EQ(record.result.rc, 1292);
    EXPECT_FALSE(m_edm->continuousFlag());

    // Tracking again, this time ended by its 80 s time-out.
    ASSERT_EQ(m_tmc->measDist(TMC_MEASURE_PRG(14), false), 0);
    ASSERT_TRUE(eventually([&] { return status(167) == 2 && taken(record); }));
    const uint64_t moved = advanceUntil([&] { return status(167) == 0; }, 2000, 120000);
    EXPECT_GE(moved, 80000u);
    ASSERT_EQ(status(167), 0);
    ASSERT_TRUE(taken(record));
    EXPECT_EQ(record.result.rc, 1292);
    // Mended: the time-out ended the continuous command, so the readout's
    // command is written.
    EXPECT_FALSE(m_edm->continuousFlag());
    ASSERT_EQ(m_tmc->measDist(TMC_MEASURE_PRG(4), false), 0);
    ASSERT_TRUE(eventually([&] { return device.count("EDM,GET,SLRV:2") == 1; }));
    ASSERT_TRUE(eventually([&] { return taken(record) && record.request.kind == 4; }));
    EXPECT_DOUBLE_EQ(record.result.value, 50.0);
    EXPECT_EQ(sysValue(528), 50.0);
    EXPECT_EQ(status(167), 3);
    // Ending the readout: the acknowledgement, activity idle.
    ASSERT_EQ(m_tmc->measDist(TMC_MEASURE_PRG(6), false), 0);
    ASSERT_TRUE(eventually([&] { return device.count("EDM,GET,SLRV:0") == 1 && status(167) == 0; }));
}

TEST_F(EdmFixture, VersionRequestWithoutTimeOutReadsOnce)
{
    std::atomic<int> versions{0};
    ScriptedBoardC device(
        [&](const std::string& c) -> std::string {
            if (c == "EDM,GET,MAFV:0" && ++versions > 1)
                return "";
            return edmAnswer(c, {});
        },
        u"COM3:");
    ASSERT_TRUE(startOn(device));
    setEdmError(77);
    m_tmc->requestEdmVersion();
    TmcSlotRecordT record;
    // No clock movement: a single read step ends it.
    ASSERT_TRUE(eventually([&] { return taken(record); }));
    EXPECT_EQ(record.request.kind, TMC_KIND_VERSION);
    EXPECT_EQ(record.result.rc, 1292);
    EXPECT_EQ(edmError(), 0);
    EXPECT_EQ(device.count("EDM,GET,MAFV:0"), 2u);
}

TEST_F(EdmFixture, LoaderBorrowsThePortAfterStop)
{
    ScriptedBoardC device(
        [&](const std::string& c) -> std::string { return c == "LOAD" ? std::string("xx\x06", 3) : edmAnswer(c, {}); },
        u"COM3:");
    ASSERT_TRUE(startOn(device));
    unsigned long count = 0;
    EXPECT_FALSE(m_edm->writeRaw("LOAD\r\n", 6, count)) << "not while the thread runs";
    EXPECT_FALSE(m_edm->isBusy());
    ASSERT_TRUE(m_edm->stop());
    EXPECT_FALSE(m_edm->isThreadRunning());
    EXPECT_TRUE(m_edm->isPortOpen());
    ASSERT_TRUE(m_edm->writeRaw("LOAD\r\n", 6, count));
    EXPECT_EQ(count, 6u);
    EXPECT_TRUE(m_edm->isBusy());
    EXPECT_TRUE(m_edm->waitForAck(1000));
    EXPECT_FALSE(m_edm->waitForAck(0));
    // Back to work: no longer busy.
    ASSERT_TRUE(m_edm->startThread());
    EXPECT_FALSE(m_edm->isBusy());
}
} // namespace
