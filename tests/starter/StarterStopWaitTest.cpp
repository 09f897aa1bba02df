// The wait for the instrument's thread after a stop: a stop whose steps keep
// coming is waited for however long it takes, one that makes no step for
// the bound is given up, on the clock the test moves.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>

#include "platform/ClockC.h"
#include "platform/ManualClockC.h"
#include "platform/SyncEventC.h"
#include "platform/ThreadC.h"
#include "platform/Wait.h"
#include "starter/StarterStopWaitC.h"
#include "support/Eventually.h"

namespace
{
constexpr std::uint32_t STOP_WAIT_STALL_MS = 3000;

class StarterStopWaitTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        plat::ClockC::install(&m_clock);
        ASSERT_TRUE(m_worker.start([this](plat::ThreadC&) { plat::waitForSingle(m_release, plat::INFINITE); }));
        m_waiter = std::thread([this] {
            const bool ended = StarterStopWaitC::waitForEnd(m_worker, STOP_WAIT_STALL_MS, [this] { return m_steps.load(); });
            m_result = ended ? 1 : 0;
        });
    }
    void TearDown() override
    {
        m_release.set();
        if (m_waiter.joinable())
            m_waiter.join();
        EXPECT_TRUE(m_worker.join());
        plat::ClockC::install(nullptr);
    }
    // Returns once the waiter is blocked in its wait: it has looked at the
    // steps since the clock last moved.
    static void untilWaiting()
    {
        ASSERT_TRUE(eventually([] { return plat::detail::timedWaitCount() > 0; }));
    }

    plat::ManualClockC m_clock;
    plat::SyncEventC m_release{true, false};
    plat::ThreadC m_worker{plat::ThreadC::SERVICE_STACK_BYTES};
    std::atomic<std::uint64_t> m_steps{0};
    std::atomic<int> m_result{-1};
    std::thread m_waiter;
};

TEST_F(StarterStopWaitTest, AStopThatKeepsTakingStepsIsWaitedForFarPastTheBound)
{
    // Twelve and a half seconds, a step every 2.5 s.
    for (int i = 0; i < 5; ++i) {
        ASSERT_NO_FATAL_FAILURE(untilWaiting());
        ++m_steps;
        m_clock.advance(2500);
    }
    ASSERT_NO_FATAL_FAILURE(untilWaiting());
    EXPECT_EQ(m_result, -1);
    m_release.set();
    m_waiter.join();
    EXPECT_EQ(m_result, 1);
}

TEST_F(StarterStopWaitTest, AStopWithoutAStepIsGivenUpAfterTheBoundFromItsLastStep)
{
    ASSERT_NO_FATAL_FAILURE(untilWaiting());
    m_clock.advance(2000);
    ASSERT_NO_FATAL_FAILURE(untilWaiting());
    ++m_steps;
    m_clock.advance(100);
    // 2999 ms after the step (5099 ms into the wait): still waiting.
    ASSERT_NO_FATAL_FAILURE(untilWaiting());
    m_clock.advance(2999);
    ASSERT_NO_FATAL_FAILURE(untilWaiting());
    EXPECT_EQ(m_result, -1);
    m_clock.advance(1);
    m_waiter.join();
    EXPECT_EQ(m_result, 0);
    EXPECT_TRUE(m_worker.isRunning()) << "nothing ends the thread from outside";
}
} // namespace
