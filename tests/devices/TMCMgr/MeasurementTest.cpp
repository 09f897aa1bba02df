// Distance requests, reply slots and waits of the measurement manager, with
// the EDM deliveries and the main board's lines fed in directly.
#include <atomic>
#include <cmath>
#include <future>
#include <cstddef>
#include <cstring>
#include <thread>

#include "TmcFixture.h"
#include "platform/CoreTypes.h"

using namespace tmctest;

namespace
{
TEST_F(TmcFixture, WaitedDistanceReturnsItsCodeAfterTheNextAngleLineAndPublishesIt)
{
    m_status.setStatus(160, 1);
    auto waiter = std::async(std::launch::async, [&] { return m_tmc->measDist(TMC_MEASURE_PRG(14), true); });
    TmcRequestT request;
    while (!m_tmc->hasPendingRequest())
        std::this_thread::yield();
    request = deliver(100.0);
    EXPECT_EQ(request.kind, 14);
    EXPECT_EQ(request.timeoutMs, 9000);
    // Delivered, but the waiter wakes only with the angle line.
    EXPECT_EQ(waiter.wait_for(std::chrono::milliseconds(20)), std::future_status::timeout);
    ASSERT_EQ(line(0.5, 1.0), 0);
    EXPECT_EQ(waiter.get(), 0);
    for (unsigned short id : {31, 32, 33})
    {
        EXPECT_TRUE(m_values.has(id)) << id;
        EXPECT_TRUE(m_values.has(id, VALUE_LAST_MEASUREMENT)) << id;
    }
    EXPECT_NEAR(m_values.get(31), 100.0, 1e-9);
    EXPECT_NEAR(m_values.get(32, VALUE_LAST_MEASUREMENT), 84.1464320, 1e-6);
}

TEST_F(TmcFixture, WithoutWaitTheRequestIsQueuedAndAnOlderWaiterWakesWithTheNewerOne)
{
    EXPECT_EQ(m_tmc->measDist(TMC_MEASURE_PRG(14), false), 0);
    auto waiter = std::async(std::launch::async, [&] { return m_tmc->waitOnDist(1); });
    advanceWhenBlocked(0);
    EXPECT_EQ(m_tmc->measDist(TMC_MEASURE_PRG(14), false), 0);
    TmcRequestT first;
    ASSERT_TRUE(m_tmc->takeRequest(first));
    EXPECT_EQ(first.timeoutMs, 15000);
    // The first request's own result does not wake the slot any more.
    TmcSlotRecordT record;
    record.request = first;
    record.result.value = 50.0;
    m_tmc->deliverReply(record);
    line(0.5, 1.0);
    EXPECT_EQ(waiter.wait_for(std::chrono::milliseconds(20)), std::future_status::timeout);
    // The second one does, and the waiter reads its code.
    deliver(60.0, 1234);
    line(0.5, 1.0);
    EXPECT_EQ(waiter.get(), 1234);
}

TEST_F(TmcFixture, AWaitEndsWithSixAfterFifteenSecondsWhateverItIsGiven)
{
    EXPECT_EQ(m_tmc->measDist(TMC_MEASURE_PRG(14), false), 0);
    auto waiter = std::async(std::launch::async, [&] { return m_tmc->waitOnDist(100); });
    advanceWhenBlocked(14999);
    EXPECT_EQ(waiter.wait_for(std::chrono::milliseconds(20)), std::future_status::timeout);
    m_clock.advance(1);
    EXPECT_EQ(waiter.get(), 6);
    EXPECT_TRUE(traced("waitOnDist->WaitForSingleObject 15s time out!"));
}

TEST_F(TmcFixture, WhileABoardIsSilentWaitsEndAtOnceAndRequestsStillGoOut)
{
    for (int board : {TMCMgrC::BOARD_MAIN, TMCMgrC::BOARD_EDM})
    {
        m_tmc->setBoardSilent(board, true);
        // No clock advance: the waits do not wait.
        EXPECT_EQ(m_tmc->measDist(TMC_MEASURE_PRG(14), true), DEV_RC_NOTHING_PENDING) << board;
        EXPECT_EQ(m_tmc->waitOnDist(1), DEV_RC_NOTHING_PENDING) << board;
        TmcRequestT request;
        ASSERT_TRUE(m_tmc->takeRequest(request)) << board;
        EXPECT_EQ(request.kind, 14);
        EXPECT_TRUE(traced("a board does not answer"));
        m_tmc->setBoardSilent(board, false);
    }
    // A wait already running ends when a board is found silent.
    auto running = std::async(std::launch::async, [&] { return m_tmc->measDist(TMC_MEASURE_PRG(14), true); });
    while (!m_tmc->hasPendingRequest())
        std::this_thread::yield();
    EXPECT_EQ(running.wait_for(std::chrono::milliseconds(20)), std::future_status::timeout);
    m_tmc->setBoardSilent(TMCMgrC::BOARD_EDM, true);
    EXPECT_EQ(running.get(), DEV_RC_NOTHING_PENDING);
    m_tmc->setBoardSilent(TMCMgrC::BOARD_EDM, false);
    TmcRequestT left;
    ASSERT_TRUE(m_tmc->takeRequest(left));
    // Both answering: a wait waits for its result again.
    auto waiter = std::async(std::launch::async, [&] { return m_tmc->measDist(TMC_MEASURE_PRG(14), true); });
    while (!m_tmc->hasPendingRequest())
        std::this_thread::yield();
    deliver(100.0);
    EXPECT_EQ(waiter.wait_for(std::chrono::milliseconds(20)), std::future_status::timeout);
    line(0.5, 1.0);
    EXPECT_EQ(waiter.get(), 0);
}

TEST_F(TmcFixture, ClearAndTextRepliesWakeTheirWaiterOnDelivery)
{
    auto waiter = std::async(std::launch::async, [&] { return m_tmc->measDist(TMC_MEASURE_PRG(3), true); });
    while (!m_tmc->hasPendingRequest())
        std::this_thread::yield();
    deliver(0.0, 77);
    EXPECT_EQ(waiter.get(), 77); // no angle line needed

    ASSERT_TRUE(m_tmc->queueEdmText("c\r\n", TMCMgrC::SLOT_TEXT));
    auto textWaiter = std::async(std::launch::async, [&] { return m_tmc->waitOnDist(0, TMCMgrC::SLOT_TEXT); });
    TmcRequestT request;
    ASSERT_TRUE(m_tmc->takeRequest(request));
    EXPECT_EQ(request.kind, 17);
    EXPECT_STREQ(request.text, "c\r\n");
    TmcSlotRecordT record;
    record.request = request;
    std::snprintf(record.result.text, sizeof record.result.text, "%s", "%R1P,0,0:0");
    m_tmc->deliverReply(record);
    EXPECT_EQ(textWaiter.get(), 0);
    // Angle lines take the results, one a line, the measurement slot's
    // first; the text result stays readable.
    line(0.5, 1.0);
    line(0.5, 1.0);
    TmcSlotRecordT out;
    EXPECT_FALSE(m_tmc->takeSlotResult(out, TMCMgrC::SLOT_TEXT));
    EXPECT_STREQ(out.result.text, "%R1P,0,0:0");
}

TEST_F(TmcFixture, UnreadableLinesStopDistancesUntilAGoodLine)
{
    const char* bad[] = {"garbage\r\n", "$AT:1.0,2.0,\r\n", "$AT:,,,\r\n", "$AT:1.0,2.0", "$AT:\r\n", "$AT1.0\r\n",
                         "$AT:nan,1.0,0,0\r\n", "$AT:1.0,inf\r\n"};
    for (const char* text : bad)
    {
        takeAngleEvent();
        EXPECT_EQ(m_tmc->parseAngleLine(text), 1290) << text;
        EXPECT_FALSE(takeAngleEvent()) << text;
        EXPECT_EQ(m_tmc->measDist(TMC_MEASURE_PRG(14), false), 1290) << text;
        EXPECT_EQ(m_tmc->waitOnDist(0), 1290) << text;
        EXPECT_FALSE(m_tmc->hasPendingRequest()) << text;
    }
    EXPECT_TRUE(traced("Fail:.\\TMCMgr\\TMCMgr.cpp, 920, 3,(0,0)!"));
    EXPECT_TRUE(traced("Fail:.\\TMCMgr\\TMCMgr.cpp, 920, 2,(1,1)!"));
    EXPECT_EQ(line(0.5, 1.0), 0);
    EXPECT_TRUE(takeAngleEvent());
    EXPECT_EQ(m_tmc->measDist(TMC_MEASURE_PRG(14), false), 0);
}

TEST_F(TmcFixture, OtherStreamLinesOnlyPostTheEvent)
{
    EXPECT_EQ(m_tmc->parseAngleLine("$TD:1.0,2.0\r\n"), 0);
    EXPECT_TRUE(takeAngleEvent());
    EXPECT_FALSE(m_values.has(21));
}

TEST_F(TmcFixture, SmallAnglesFaceAndTheTenthDegreeTilt)
{
    m_status.setStatus(173, 0); // the tilts do not act on the angles here
    line(0.000001, PI, 0.0017450, 0.0017460);
    EXPECT_EQ(m_values.get(21), 0.0);
    EXPECT_EQ(m_status.get(170), 1);
    EXPECT_EQ(m_status.get(122), 1);
    EXPECT_EQ(m_values.get(62), 0.001745329);
    EXPECT_NEAR(m_values.get(61), 0.0017460, 1e-15);
    line(0.0010, 1.0);
    EXPECT_NEAR(m_values.get(21), 0.0010, 1e-15);
    EXPECT_EQ(m_status.get(170), 0);
}

TEST_F(TmcFixture, ReflectorlessRangeIsCheckedOutsideTheLongRangeModes)
{
    struct CaseT
    {
        short mode;
        short expected;
        unsigned short deviceError;
    };
    const CaseT cases[] = {{6, 1292, 405}, {10, 0, 0}, {8, 0, 0}, {3, 0, 0}};
    for (const auto& c : cases)
    {
        m_errors.setDeviceError(TMC_SENSOR_DEVICE(2), 0);
        m_status.setStatus(161, c.mode);
        m_values.put(31, -1.0);
        m_tmc->measDist(TMC_MEASURE_PRG(14), false);
        deliver(600.0);
        line(0.5, 1.0);
        EXPECT_EQ(m_tmc->waitOnDist(0), c.expected) << c.mode;
        unsigned short code = 0;
        m_errors.getDeviceError(TMC_SENSOR_DEVICE(2), code);
        EXPECT_EQ(code, c.deviceError) << c.mode;
        short reported = 0;
        m_tmc->getSensorState(reported, true);
        EXPECT_EQ(reported, c.expected) << c.mode;
        const bool accepted = c.expected == 0;
        EXPECT_EQ(m_values.has(31, VALUE_LAST_MEASUREMENT) && m_values.get(31, VALUE_LAST_MEASUREMENT) == 600.0,
                  accepted)
            << c.mode;
        m_values.put(31, -1.0);
    }
}

TEST_F(TmcFixture, TiltOutOfRangeThreeLinesInARowPostsOneMessageAMinute)
{
    messages();
    for (int i = 0; i < 2; ++i)
        line(0.5, 1.0, 0.002, 0.0);
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(m_status.get(174), 2);
    line(0.5, 1.0, 0.002, 0.0);
    EXPECT_EQ(messages(), std::vector<EVENT_TYPE>{EVENT_SENSOR_STATE});
    short state = 0;
    m_tmc->getSensorState(state, false);
    EXPECT_EQ(state, 1283);
    double first = 0, second = 0;
    EXPECT_EQ(m_tmc->measIncl(first, second), 1283);
    for (int i = 0; i < 6; ++i)
    {
        m_clock.advance(5000);
        line(0.5, 1.0, 0.002, 0.0);
    }
    EXPECT_TRUE(messages().empty());
    // Back in range.
    line(0.5, 1.0, 0.0001, 0.0);
    EXPECT_EQ(m_status.get(174), 1);
    m_tmc->getSensorState(state, false);
    EXPECT_EQ(state, 0);
    m_tmc->getSensorState(state, true);
    EXPECT_EQ(state, 1285); // angles without a distance
}

TEST_F(TmcFixture, MeasuringModeFollowsMovementTheRefreshAndTheForcedBubble)
{
    line(1.0, 1.0);               // from rest at 0: moving
    EXPECT_EQ(m_board.take(), std::vector<std::string>{"MD:2\r\n"});
    line(1.0, 1.0);               // still
    line(1.0, 1.0);
    EXPECT_EQ(m_board.take(), std::vector<std::string>{"MD:1\r\n"});
    line(1.0025, 1.0);            // moving
    line(1.0050, 1.0);
    EXPECT_EQ(m_board.take(), std::vector<std::string>{"MD:2\r\n"});
    EXPECT_GE(m_utility.m_activity.load(), 3);
    line(1.0050, 1.0);
    EXPECT_EQ(m_board.take(), std::vector<std::string>{"MD:1\r\n"});
    // Lines 7 to 149 change nothing; the 150th refreshes the mode and the temperature.
    m_status.setStatus(91, 31);
    for (int i = 7; i < 150; ++i)
        line(1.0050, 1.0);
    EXPECT_TRUE(m_board.take().empty());
    line(1.0050, 1.0);
    EXPECT_EQ(m_board.take(), std::vector<std::string>{"MD:1\r\n"});
    // The forced bubble mode keeps mode 2 whatever moves.
    m_tmc->setElectricBubbleMode(true);
    EXPECT_EQ(m_board.take(), std::vector<std::string>{"MD:2\r\n"});
    line(2.0, 1.0);
    line(2.0, 1.0);
    line(2.0, 1.0);
    EXPECT_TRUE(m_board.take().empty());
    m_tmc->setElectricBubbleMode(false);
    EXPECT_EQ(m_board.take(), std::vector<std::string>{"MD:1\r\n"});
}

TEST_F(TmcFixture, SectorBeepSoundsAtMostOncePer300Ms)
{
    m_status.setStatus(34, 1);
    for (int i = 0; i < 30; ++i)
    {
        line(PI / 2 + 0.01, 1.0);
        m_clock.advance(100);
    }
    // 3,000 ms of lines: the first starts the clock, then one check per 300 ms.
    EXPECT_GE(m_utility.beeps(), 9u);
    EXPECT_LE(m_utility.beeps(), 10u);
    // Away from the quadrants, or switched off: silent.
    const size_t before = m_utility.beeps();
    for (int i = 0; i < 10; ++i)
    {
        line(PI / 4, 1.0);
        m_clock.advance(100);
    }
    m_status.setStatus(34, 0);
    for (int i = 0; i < 10; ++i)
    {
        line(PI, 1.0);
        m_clock.advance(100);
    }
    EXPECT_EQ(m_utility.beeps(), before);
}

TEST_F(TmcFixture, SetHzAngleMakesTheNextHorizontalAngleTheGivenOne)
{
    m_status.setStatus(170, 1);
    line(2.5, 1.2);
    auto setter = std::async(std::launch::async, [&] { return m_tmc->setHzAngle(1.0); });
    advanceWhenBlocked(1000);
    EXPECT_EQ(setter.get(), 0);
    EXPECT_NEAR(m_values.get(5000), 1.5, 1e-12);
    // Read at once, before the board's next line: the set angle, not the
    // reading of the old circle.
    EXPECT_NEAR(m_values.get(21), 1.0, 1e-12);
    line(2.5, 1.2);
    EXPECT_NEAR(m_values.get(21), 1.0, 1e-12);
    EXPECT_NEAR(m_tmc->getHz(), 1.0, 1e-12);
    EXPECT_NEAR(m_tmc->getHzOffset(), 1.5, 1e-12);
    // Below the reading the offset wraps; the angle still comes out.
    line(0.25, 1.2);
    auto again = std::async(std::launch::async, [&] { return m_tmc->setHzAngle(6.0); });
    advanceWhenBlocked(1000);
    again.get();
    line(0.25, 1.2);
    EXPECT_NEAR(m_values.get(21), 6.0, 1e-12);
}

// An angle that is not finite would make the offset so for good: refused,
// nothing waited for, the offset and the angle as they were.
TEST_F(TmcFixture, SetHzAngleRefusesAnAngleThatIsNotFinite)
{
    line(2.5, 1.2);
    auto setter = std::async(std::launch::async, [&] { return m_tmc->setHzAngle(1.0); });
    advanceWhenBlocked(1000);
    ASSERT_EQ(setter.get(), 0);
    for (double bad : {std::nan(""), HUGE_VAL, -HUGE_VAL})
    {
        EXPECT_EQ(m_tmc->setHzAngle(bad), 2) << bad;
        EXPECT_NEAR(m_tmc->getHzOffset(), 1.5, 1e-12) << bad;
        line(2.5, 1.2);
        EXPECT_NEAR(m_values.get(21), 1.0, 1e-12) << bad;
    }
}

// A tilt field that is not a number ("-inf", "nan") is published as the
// missing value, never as itself and never leaving the last tilt in place.
TEST_F(TmcFixture, TiltsThatAreNotFiniteArePublishedAsMissing)
{
    struct
    {
        double first, second;
    } tilts[] = {{0.0001, -HUGE_VAL}, {HUGE_VAL, 0.0001}, {std::nan(""), 0.0001}, {-HUGE_VAL, std::nan("")}};
    for (const auto& t : tilts)
    {
        line(0.5, 1.0, 0.0001, -0.0002);
        EXPECT_NEAR(m_values.get(62), 0.0001, 1e-12);
        EXPECT_NEAR(m_values.get(61), -0.0002, 1e-12);
        line(0.5, 1.0, t.first, t.second);
        EXPECT_EQ(m_values.get(62), std::isfinite(t.first) ? t.first : INVALID_DOUBLE) << t.first;
        EXPECT_EQ(m_values.get(61), std::isfinite(t.second) ? t.second : INVALID_DOUBLE) << t.second;
        EXPECT_TRUE(std::isfinite(m_values.get(21)));
    }
}

TEST_F(TmcFixture, OffsetDistanceStoresOnlyWithItsFlag)
{
    m_status.setStatus(168, 0);
    EXPECT_EQ(m_tmc->offsetDist(false, 1, 2, 3), 0);
    EXPECT_EQ(m_status.get(168), 0);
    EXPECT_FALSE(m_values.has(570));
    EXPECT_EQ(m_tmc->offsetDist(true, 1, 2, 3), 0);
    EXPECT_EQ(m_status.get(168), 1);
    EXPECT_EQ(m_values.get(572), 3.0);
    m_status.setStatus(168, 0);
    m_values.refuse(571);
    EXPECT_EQ(m_tmc->offsetDist(true, 1, 2, 3), 13);
    EXPECT_EQ(m_status.get(168), 0);
}

TEST_F(TmcFixture, RawDataAndTheAngleClassTerm)
{
    TMCMgrC::destroyInstance();
    m_utility.m_properties[18] = 205; // factor 2, amplitude 5"
    m_tmc = TMCMgrC::getInstance();
    m_tmc->init();
    const double h = 0.7;
    line(h, 1.0, 0.0001, -0.0002);
    unsigned char raw[64];
    m_tmc->getRawData(raw);
    double stored = 0;
    std::memcpy(&stored, raw, 8);
    EXPECT_NEAR(stored, h + std::fabs(5.0 * PI / 648000.0 * std::sin(2 * h)), 1e-15);
    double tilt = 0;
    std::memcpy(&tilt, raw + 24, 8);
    EXPECT_EQ(tilt, -0.0002);
    m_tmc->clearAngleClassTerm();
    line(h, 1.0);
    m_tmc->getRawData(raw);
    std::memcpy(&stored, raw, 8);
    EXPECT_EQ(stored, h);
}

// The eighth field is a 16-bit word passed on to remote clients: a garbled
// value beyond 16 bits is cut to the nearest end, "nan" is 0, and the line's
// angles still count.
TEST_F(TmcFixture, TheEighthFieldIsCutToSixteenBits)
{
    struct
    {
        const char* field;
        int16_t word;
    } cases[] = {{"12.7", 12}, {"-5", -5}, {"1e6", 32767}, {"-1e300", -32768}, {"inf", 32767}, {"nan", 0}};
    for (const auto& c : cases)
    {
        const std::string text = std::string("$AT:0.5,1.0,0,0,0,0,0,") + c.field + "\r\n";
        EXPECT_EQ(m_tmc->parseAngleLine(text.c_str()), 0) << c.field;
        unsigned char raw[TMCMgrC::RAW_DATA_SIZE];
        m_tmc->getRawData(raw);
        int16_t word = 0;
        std::memcpy(&word, raw + offsetof(TmcCalcInputT, lineField8), sizeof word);
        EXPECT_EQ(word, c.word) << c.field;
        EXPECT_NEAR(m_values.get(21), 0.5, 1e-9) << c.field;
    }
}

TEST_F(TmcFixture, MeasAngleCopiesTheFaceAndReturnsTheSensorState)
{
    m_status.setStatus(170, 1);
    m_status.setStatus(122, 0);
    EXPECT_EQ(m_tmc->measAngle(), 0);
    EXPECT_EQ(m_status.get(122), 1);
}
} // namespace
