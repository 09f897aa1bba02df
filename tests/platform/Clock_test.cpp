/*
 * Checks the tick arithmetic, the manual clock and the sleeps and waits that run on it, and one
 * sleep on the real clock. A manual clock takes over when installed and hands time back when it
 * leaves scope, so tests keep it in a local variable. Tests with a second thread first wait until
 * that thread is counted as waiting and only then advance the clock. Short real sleeps give a
 * wrong early wake-up time to show itself.
 */
#include "platform/ClockC.h"
#include "platform/ManualClockC.h"
#include "platform/SyncEventC.h"
#include "platform/Wait.h"
#include "support/Eventually.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

using namespace plat;

namespace
{

TEST(TickArithmetic, ElapsedAndDeadlineSurviveTheWrap)
{
    struct CaseT
    {
        uint32_t start;
        uint32_t delay;
        uint32_t now;
        uint32_t elapsed;
        bool reached;
    };
    // Deadlines are start + delay modulo 2^32: 0xFFFFFF00 + 0x200 gives 0x100. At now 0x50 the
    // elapsed time is 0x150, so 0xB0 ticks are still missing. In the last row the deadline wraps
    // to 0x3A88, and now is the larger number although only 5 of 15000 ticks have passed; a plain
    // now >= deadline would fail there.
    const CaseT cases[] = {
        {1000, 500, 1499, 499, false},
        {1000, 500, 1500, 500, true},
        {0xFFFFFF00u, 0x200, 0xFFFFFFFFu, 0xFF, false},
        {0xFFFFFF00u, 0x200, 0x00000050u, 0x150, false},
        {0xFFFFFF00u, 0x200, 0x00000100u, 0x200, true},
        {0xFFFFFF00u, 0x200, 0x00001000u, 0x1100, true},
        {0xFFFFFFF0u, 15000, 0xFFFFFFF5u, 5, false},
    };
    for (const CaseT& c : cases) {
        SCOPED_TRACE(c.now);
        EXPECT_EQ(tickElapsed(c.start, c.now), c.elapsed);
        EXPECT_EQ(tickReached(c.now, c.start + c.delay), c.reached);
    }
}

TEST(ManualClock, TimeMovesOnlyWhenAdvancedAndStaysContinuousAcrossInstalls)
{
    const uint64_t before = ClockC::monotonicMs();
    {
        ManualClockC clock;
        ClockC::install(&clock);
        EXPECT_TRUE(ClockC::isManual());
        const uint64_t start = ClockC::monotonicMs();
        EXPECT_GE(start, before);
        const int64_t utc = ClockC::utcMs();
        EXPECT_EQ(utc, ManualClockC::DEFAULT_UTC_START_MS);

        // Real time: 20 ms pass on the host and none on the manual clock.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_EQ(ClockC::monotonicMs(), start);

        clock.advance(1234);
        EXPECT_EQ(ClockC::monotonicMs(), start + 1234);
        EXPECT_EQ(ClockC::tickCount(), static_cast<uint32_t>(start + 1234));
        EXPECT_EQ(ClockC::utcMs(), utc + 1234);
        // Leaving scope removes the clock.
    }
    EXPECT_FALSE(ClockC::isManual());
    // The real clock goes on from where the manual one stopped, so the 1234 ms advanced by hand
    // are kept and monotonic time does not step back.
    EXPECT_GE(ClockC::monotonicMs(), before + 1234);
}

TEST(ManualClock, AdvanceOfAClockNotInstalledTouchesNothingElse)
{
    ManualClockC clock(0);
    clock.advance(500);
    EXPECT_EQ(clock.nowMs(), 500u);
    EXPECT_EQ(clock.utcMs(), 500);
    EXPECT_FALSE(ClockC::isManual());
}

TEST(ManualClock, SleepEndsOnlyWhenTheClockPassesItsEnd)
{
    ManualClockC clock;
    ClockC::install(&clock);
    // Read before the thread starts; read later, it could already include the sleeper, and the
    // wait for a higher count would not end.
    const uint32_t baseline = detail::timedWaitCount();
    std::atomic<bool> done{false};
    std::thread sleeper([&] {
        sleepMs(15000);
        done = true;
    });
    // The sleep must have fixed its end before the clock moves. If the advance came first, the
    // sleep would start from the later time and the 15000 ms advanced below would not reach its
    // end.
    ASSERT_TRUE(eventually([&] { return detail::timedWaitCount() > baseline; }));
    clock.advance(14999);
    // Real time: a sleep that ended early would end within it.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(done);
    clock.advance(1);
    EXPECT_TRUE(eventually([&] { return done.load(); }));
    sleeper.join();
}

TEST(ManualClock, TimedWaitAcrossTheTickWrap)
{
    ManualClockC clock;
    ClockC::install(&clock);
    // Bring the 32-bit tick to 50 ms before it wraps.
    clock.advance((0x100000000ull - ClockC::tickCount() - 50) & 0xFFFFFFFFull);
    const uint32_t start = getTickCount();
    // 0xFFFFFFCE, which is 50 ticks before the counter returns to 0.
    ASSERT_EQ(start, 0xFFFFFFFFu - 49);

    SyncEventC never(true, false);
    std::atomic<uint32_t> result{0};
    std::thread waiter([&] { result = waitForSingle(never, 100); });
    ASSERT_TRUE(eventually([&] { return detail::blockedWaitCount(never) == 1; }));
    // The deadline is tick 50 after the wrap; 99 ms bring the tick to 49, one short of it.
    clock.advance(99);
    EXPECT_LT(getTickCount(), start); // wrapped
    // A wait whose deadline passed is no longer counted as blocked.
    EXPECT_EQ(detail::blockedWaitCount(never), 1u);
    clock.advance(1);
    waiter.join();
    EXPECT_EQ(result, WAIT_TIMEOUT);
    EXPECT_EQ(tickElapsed(start, getTickCount()), 100u);
}

TEST(RealClock, SleepTakesAboutTheTimeAsked)
{
    const auto t0 = std::chrono::steady_clock::now();
    const uint32_t tick0 = getTickCount();
    sleepMs(30);
    const auto realMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count();
    // Both lower bounds accept 1 ms less than was asked; the upper one leaves a busy host ample
    // time to wake the thread.
    EXPECT_GE(realMs, 29);
    EXPECT_GE(tickElapsed(tick0, getTickCount()), 29u);
    EXPECT_LT(realMs, 1000);
}

} // namespace
