/*
 * Checks the multimedia timer calls: limits and refusals, periodic and one-shot expiries, their
 * order, and killing a timer from inside or outside its callback. A test passes a ProbeT's address
 * as the timer's user value; record() finds the probe through it and appends the elapsed time and
 * tag to the shared LogT, which the test reads through taken(). On the manual clock, advance()
 * runs the callbacks that fall due and returns after them, so due times are exact. The last test
 * uses the host clock. A probe must outlive its timer, so periodic timers are killed before a test
 * ends.
 */
#include "platform/ManualClockC.h"
#include "platform/MmTimer.h"
#include "platform/SyncEventC.h"
#include "support/Eventually.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

using namespace plat;

namespace
{

// Each expiry as (ms since the test began, tag of the timer).
struct LogT
{
    // Guards fires, which callbacks append to while a test may be reading.
    std::mutex mutex;
    uint32_t startTick = 0;
    std::vector<std::pair<uint32_t, int>> fires;

    // Returns a copy made under the lock, so the caller can walk it while timers go on firing.
    std::vector<std::pair<uint32_t, int>> taken()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return fires;
    }
};

// Ties one timer to its log. The tests fill log and tag by position, so these two must stay the
// first members.
struct ProbeT
{
    LogT* log;
    int tag;
    uint32_t id = 0;
    int killOnFire = 0; // kill itself on this expiry (1-based); 0 never
    // Starts at a value other than TIMERR_NOERROR, so a test can tell a successful kill from one
    // that never ran.
    std::atomic<uint32_t> killResult{0xFFFF};
};

void record(uint32_t id, uint32_t, uintptr_t user, uintptr_t, uintptr_t)
{
    auto* probe = reinterpret_cast<ProbeT*>(user);
    size_t n = 0;
    {
        std::lock_guard<std::mutex> lock(probe->log->mutex);
        probe->log->fires.emplace_back(tickElapsed(probe->log->startTick, getTickCount()), probe->tag);
        // Counts this timer's expiries including the one just added, so killOnFire = 3 matches
        // during the third callback.
        for (const auto& f : probe->log->fires)
            n += f.second == probe->tag ? 1 : 0;
    }
    // Runs after the log's lock is released, so the lock is not held across a call into the timer
    // code. It uses the id passed in, because probe->id is assigned only once timeSetEvent() has
    // returned.
    if (probe->killOnFire != 0 && static_cast<int>(n) == probe->killOnFire)
        probe->killResult = timeKillEvent(id);
}

// A usable callback for the refusal table, so that a row is refused for its delay or flags and not
// for its callback.
void nothing(uint32_t, uint32_t, uintptr_t, uintptr_t, uintptr_t) {}

class TimerF : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ClockC::install(&m_clock);
        // Read after the install, so that the start and the later ticks come from the same clock.
        m_log.startTick = getTickCount();
    }

    // Returns the new timer's id, or 0 if it was refused. The probe's address travels as the user
    // value, so the probe must stay where it is while the timer runs.
    uint32_t set(ProbeT& probe, uint32_t delay, uint32_t flags)
    {
        probe.id = timeSetEvent(delay, 10, record, reinterpret_cast<uintptr_t>(&probe), flags);
        return probe.id;
    }

    ManualClockC m_clock;
    LogT m_log;
};

TEST(MmTimer, CapsAndRefusals)
{
    TimeCapsT caps{};
    ASSERT_EQ(timeGetDevCaps(&caps, sizeof caps), TIMERR_NOERROR);
    EXPECT_EQ(caps.periodMin, 1u);
    EXPECT_EQ(caps.periodMax, 1000000u);
    EXPECT_EQ(timeGetDevCaps(nullptr, sizeof caps), TIMERR_NOCANDO);
    EXPECT_EQ(timeGetDevCaps(&caps, 4), TIMERR_NOCANDO);

    struct CaseT
    {
        uint32_t delay;
        TimerCallbackT callback;
        uint32_t flags;
    };
    // Each row breaks one rule: a delay of 0 is below periodMin, 1000001 is one above periodMax,
    // then a null callback and an unsupported flag.
    const CaseT refused[] = {
        {0, nothing, TIME_PERIODIC},
        {1000001, nothing, TIME_ONESHOT},
        {100, nullptr, TIME_PERIODIC},
        {100, nothing, 0x0010}, // event-setting callbacks are not supported
    };
    for (const CaseT& c : refused)
        EXPECT_EQ(timeSetEvent(c.delay, 1, c.callback, 0, c.flags), 0u) << c.delay << " " << c.flags;

    EXPECT_EQ(timeKillEvent(0), MMSYSERR_INVALPARAM);
    EXPECT_EQ(timeKillEvent(0xDEADBEEF), MMSYSERR_INVALPARAM);
}

TEST_F(TimerF, PeriodicFiresOncePerPeriodAtItsDueTimes)
{
    ProbeT probe{&m_log, 1};
    ASSERT_NE(set(probe, 100, TIME_PERIODIC), 0u);
    m_clock.advance(99);
    EXPECT_TRUE(m_log.taken().empty());
    // Brings the total to 1000 ms in one jump. The ten callbacks must still see 100, 200 and so on
    // up to 1000, so the clock has to stand at each due time while its callback runs.
    m_clock.advance(1000 - 99);
    const auto fires = m_log.taken();
    ASSERT_EQ(fires.size(), 10u);
    for (uint32_t i = 0; i < 10; ++i)
        EXPECT_EQ(fires[i].first, (i + 1) * 100) << i;

    EXPECT_EQ(timeKillEvent(probe.id), TIMERR_NOERROR);
    m_clock.advance(1000);
    EXPECT_EQ(m_log.taken().size(), 10u);
    // The first kill ended the id, so a second one is refused as unknown.
    EXPECT_EQ(timeKillEvent(probe.id), MMSYSERR_INVALPARAM);
}

TEST_F(TimerF, OneShotFiresOnceAndItsIdIsFreeAfterwards)
{
    ProbeT probe{&m_log, 1};
    ASSERT_NE(set(probe, 250, TIME_ONESHOT), 0u);
    // Long enough for 40 periods of 250 ms, yet only one expiry may be logged.
    m_clock.advance(10000);
    const auto fires = m_log.taken();
    ASSERT_EQ(fires.size(), 1u);
    EXPECT_EQ(fires[0].first, 250u);
    EXPECT_EQ(timeKillEvent(probe.id), MMSYSERR_INVALPARAM);
}

TEST_F(TimerF, TimersOfDifferentPeriodsFireInDueOrder)
{
    ProbeT a{&m_log, 'A'};
    ProbeT b{&m_log, 'B'};
    ProbeT c{&m_log, 'C'};
    ASSERT_NE(set(a, 30, TIME_PERIODIC), 0u);
    ASSERT_NE(set(b, 50, TIME_PERIODIC), 0u);
    ASSERT_NE(set(c, 70, TIME_ONESHOT), 0u);
    EXPECT_TRUE(a.id != b.id && b.id != c.id && a.id != c.id);
    m_clock.advance(150);
    // A falls due at each multiple of 30, B at each multiple of 50, and C once at 70. At 150 both
    // A and B are due, and A is expected first.
    const std::vector<std::pair<uint32_t, int>> expected = {
        {30, 'A'}, {50, 'B'}, {60, 'A'}, {70, 'C'}, {90, 'A'}, {100, 'B'}, {120, 'A'}, {150, 'A'}, {150, 'B'}};
    EXPECT_EQ(m_log.taken(), expected);
    EXPECT_EQ(timeKillEvent(a.id), TIMERR_NOERROR);
    EXPECT_EQ(timeKillEvent(b.id), TIMERR_NOERROR);
}

TEST_F(TimerF, AdvancingInSmallStepsFiresTheSame)
{
    ProbeT probe{&m_log, 1};
    ASSERT_NE(set(probe, 7, TIME_PERIODIC), 0u);
    // Seventy steps of 1 ms hold ten periods of 7 ms, the last ending exactly at 70. No expiry may
    // be lost or doubled between steps.
    for (int i = 0; i < 70; ++i)
        m_clock.advance(1);
    const auto fires = m_log.taken();
    ASSERT_EQ(fires.size(), 10u);
    EXPECT_EQ(fires.back().first, 70u);
    EXPECT_EQ(timeKillEvent(probe.id), TIMERR_NOERROR);
}

TEST_F(TimerF, ACallbackMayKillItsOwnTimer)
{
    ProbeT probe{&m_log, 1};
    probe.killOnFire = 3;
    ASSERT_NE(set(probe, 10, TIME_PERIODIC), 0u);
    // Expiries at 10, 20 and 30 are logged; the kill in the third leaves nothing for the other 70
    // ms. A kill from the timer's own callback must not wait for that callback, or it would never
    // return.
    m_clock.advance(100);
    EXPECT_EQ(m_log.taken().size(), 3u);
    EXPECT_EQ(probe.killResult, TIMERR_NOERROR);
    EXPECT_EQ(timeKillEvent(probe.id), MMSYSERR_INVALPARAM);
}

// Handshake with a callback that stays inside: entered tells the test it has begun, release lets
// it finish.
struct BlockingT
{
    SyncEventC entered{true, false};
    SyncEventC release{true, false};
    std::atomic<int> calls{0};
};

void blockUntilReleased(uint32_t, uint32_t, uintptr_t user, uintptr_t, uintptr_t)
{
    auto* b = reinterpret_cast<BlockingT*>(user);
    ++b->calls;
    b->entered.set();
    waitForSingle(b->release, INFINITE);
}

TEST_F(TimerF, AKillDuringTheCallbackWaitsForItAndEndsTheTimer)
{
    BlockingT b;
    const uint32_t id = timeSetEvent(10, 1, blockUntilReleased, reinterpret_cast<uintptr_t>(&b), TIME_PERIODIC);
    ASSERT_NE(id, 0u);
    std::atomic<bool> advanced{false};
    // Needs its own thread, because advance() does not return until the callback does, and the
    // callback waits for the test to set release.
    std::thread advancer([&] {
        m_clock.advance(10);
        advanced = true;
    });
    // The kill must start while the callback is running; an earlier one would have nothing to wait
    // for.
    ASSERT_EQ(waitForSingle(b.entered, INFINITE), WAIT_OBJECT_0);

    std::atomic<int> killResult{-1};
    std::thread killer([&] { killResult = static_cast<int>(timeKillEvent(id)); });
    // Real time: a kill that did not wait for the callback would end within it.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(killResult, -1); // still inside the callback
    EXPECT_FALSE(advanced);    // advance waits for the callback too

    // Has to come before the joins: both threads are held up by the callback, which ends only on
    // this event.
    b.release.set();
    killer.join();
    advancer.join();
    EXPECT_EQ(killResult, static_cast<int>(TIMERR_NOERROR));
    // Time for 100 more periods, yet the count must stay at the one call made before the kill.
    m_clock.advance(1000);
    EXPECT_EQ(b.calls, 1);
}

TEST(MmTimerRealClock, FiresOnTheHostClock)
{
    LogT log;
    log.startTick = getTickCount();
    ProbeT periodic{&log, 'P'};
    ProbeT once{&log, 'O'};
    periodic.id = timeSetEvent(5, 1, record, reinterpret_cast<uintptr_t>(&periodic), TIME_PERIODIC);
    once.id = timeSetEvent(10, 1, record, reinterpret_cast<uintptr_t>(&once), TIME_ONESHOT);
    ASSERT_NE(periodic.id, 0u);
    ASSERT_NE(once.id, 0u);
    auto countOf = [&](int tag) {
        int n = 0;
        for (const auto& f : log.taken())
            n += f.second == tag ? 1 : 0;
        return n;
    };
    ASSERT_TRUE(eventually([&] { return countOf('P') >= 4 && countOf('O') == 1; }));
    EXPECT_EQ(timeKillEvent(periodic.id), TIMERR_NOERROR);
    // The kill has waited for a callback in progress, so the count taken here is final.
    const int afterKill = countOf('P');
    // Real time: six periods of the killed 5 ms timer on the host clock.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(countOf('P'), afterKill);
    EXPECT_EQ(countOf('O'), 1);
    for (const auto& f : log.taken()) {
        if (f.second == 'O') {
            // Allows one millisecond less than the 10 ms delay. There is no upper limit, so a busy
            // host that fires late does not fail the test.
            EXPECT_GE(f.first, 9u);
        }
    }
}

} // namespace
