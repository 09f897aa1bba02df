/*
 * Checks events with manual and automatic reset: setting, resetting and pulsing them, sharing them
 * through copies or by name, and the failure of empty or closed handles. State is read with
 * zero-timeout waits, which also take an auto-reset event. The fixture starts threads that block
 * on one event, returns once all are counted as blocked, and counts those released. Tests then
 * signal the event, compare that count and call finish() to let the remaining threads out and join
 * them.
 */
#include "platform/SyncEventC.h"
#include "platform/Wait.h"
#include "support/Eventually.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

using namespace plat;

namespace
{

// Threads blocked on one event, counting how many got through.
class WaitersF : public ::testing::Test
{
protected:
    void startWaiters(const SyncEventC& event, int n)
    {
        // Each thread holds its own copy of the handle, which refers to the same event as the
        // caller's.
        for (int i = 0; i < n; ++i)
            m_threads.emplace_back([this, event] {
                if (waitForSingle(event, INFINITE) == WAIT_OBJECT_0)
                    ++m_released;
            });
        // A pulse reaches only threads already waiting, so the test may not go on until all n are
        // blocked.
        ASSERT_TRUE(eventually([&] { return detail::blockedWaitCount(event) == static_cast<uint32_t>(n); }));
    }
    // Releases whoever still waits, then joins.
    void finish(SyncEventC& event)
    {
        // One pulse of an auto-reset event frees a single thread, so two left over need at least
        // two pulses.
        while (detail::blockedWaitCount(event) > 0)
            event.pulse();
        for (std::thread& t : m_threads)
            t.join();
        // Lets a test start a fresh set of waiters, as the pulse test does for each of its cases.
        m_threads.clear();
    }
    // Covers a test that stopped before finish(): destroying a std::thread that is still joinable
    // would terminate the program.
    void TearDown() override
    {
        for (std::thread& t : m_threads)
            if (t.joinable())
                t.join();
    }

    std::vector<std::thread> m_threads;
    std::atomic<int> m_released{0};
};

TEST(SyncEvent, ManualResetStaysSetUntilReset)
{
    SyncEventC event(true, false);
    EXPECT_FALSE(event.isSet());
    EXPECT_EQ(waitForSingle(event, 0), WAIT_TIMEOUT);
    ASSERT_TRUE(event.set());
    EXPECT_EQ(waitForSingle(event, 0), WAIT_OBJECT_0);
    EXPECT_EQ(waitForSingle(event, 0), WAIT_OBJECT_0);
    EXPECT_TRUE(event.isSet());
    ASSERT_TRUE(event.reset());
    EXPECT_EQ(waitForSingle(event, 0), WAIT_TIMEOUT);
}

TEST(SyncEvent, AutoResetIsTakenByOneWait)
{
    SyncEventC event(false, true);
    EXPECT_TRUE(event.isSet());
    EXPECT_EQ(waitForSingle(event, 0), WAIT_OBJECT_0);
    // The successful wait above has reset the event, so the next one times out.
    EXPECT_FALSE(event.isSet());
    EXPECT_EQ(waitForSingle(event, 0), WAIT_TIMEOUT);
}

TEST(SyncEvent, CopiesShareTheEventAndEmptyHandlesFail)
{
    SyncEventC a(true, false);
    SyncEventC b = a;
    EXPECT_TRUE(a == b);
    b.set();
    EXPECT_TRUE(a.isSet());
    // Equality means the same event, not the same settings: this temporary one is created alike
    // and still differs.
    EXPECT_FALSE(a == SyncEventC(true, false));

    SyncEventC empty;
    EXPECT_FALSE(empty.isValid());
    EXPECT_FALSE(empty.set());
    EXPECT_FALSE(empty.reset());
    EXPECT_FALSE(empty.pulse());
    EXPECT_FALSE(empty.isSet());
    EXPECT_EQ(waitForSingle(empty, 0), WAIT_FAILED);

    // A closed handle does not end the event for the other copies.
    a.close();
    EXPECT_EQ(waitForSingle(a, 0), WAIT_FAILED);
    // The event is still set from b.set() above, and being manual reset it was not used up by any
    // wait.
    EXPECT_EQ(waitForSingle(b, 0), WAIT_OBJECT_0);
}

TEST_F(WaitersF, SetOfAutoResetReleasesOneWaiterAtATime)
{
    SyncEventC event(false, false);
    startWaiters(event, 2);
    event.set();
    ASSERT_TRUE(eventually([&] { return m_released == 1; }));
    // Real time: a second waiter wrongly released would be out within it.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(m_released, 1);
    EXPECT_FALSE(event.isSet()); // taken by the released waiter
    // Sent only after the first signal was taken. An auto-reset event holds one signal at most, so
    // two sets in a row could release just one waiter.
    event.set();
    ASSERT_TRUE(eventually([&] { return m_released == 2; }));
    finish(event);
}

TEST_F(WaitersF, SetOfManualResetReleasesEveryWaiter)
{
    SyncEventC event(true, false);
    startWaiters(event, 3);
    event.set();
    finish(event);
    EXPECT_EQ(m_released, 3);
    EXPECT_TRUE(event.isSet());
}

TEST_F(WaitersF, PulseReleasesTheWaitingThreadsAndLeavesTheEventReset)
{
    struct CaseT
    {
        bool manualReset;
        int waiters;
        int released;
    };
    // For {false, 3, 1} the pulse frees one of three threads, the blocked count must then be 2,
    // and finish() pulses those two out. The cases without waiters check that a pulse nobody waits
    // for is not stored.
    const CaseT cases[] = {{true, 3, 3}, {false, 3, 1}, {true, 0, 0}, {false, 0, 0}};
    for (const CaseT& c : cases) {
        SCOPED_TRACE(c.manualReset ? "manual" : "auto");
        // The counter belongs to the fixture and would otherwise carry over from the previous
        // case.
        m_released = 0;
        SyncEventC event(c.manualReset, false);
        startWaiters(event, c.waiters);
        event.pulse();
        EXPECT_FALSE(event.isSet());
        ASSERT_TRUE(eventually([&] { return m_released == c.released; }));
        // Real time: a waiter wrongly released would be out within it.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_EQ(m_released, c.released);
        EXPECT_EQ(detail::blockedWaitCount(event), static_cast<uint32_t>(c.waiters - c.released));
        // A later wait finds nothing left over from the pulse.
        EXPECT_EQ(waitForSingle(event, 0), WAIT_TIMEOUT);
        finish(event);
    }
}

TEST(SyncEvent, NamedEventsAreSharedWhileAHandleIsOpen)
{
    // Starts with the opposite of the expected answer, so the check fails if create() does not
    // write it.
    bool existed = true;
    SyncEventC first = SyncEventC::create(true, false, "StopTestThreadEvent", &existed);
    EXPECT_FALSE(existed);
    // Asks for auto reset and an initially set event; both are ignored because the name is already
    // in use.
    SyncEventC second = SyncEventC::create(false, true, "StopTestThreadEvent", &existed);
    EXPECT_TRUE(existed);
    EXPECT_TRUE(first == second);
    EXPECT_FALSE(second.isSet()); // the existing event's state, not the new request's
    second.set();
    EXPECT_EQ(waitForSingle(first, 0), WAIT_OBJECT_0);
    EXPECT_EQ(waitForSingle(first, 0), WAIT_OBJECT_0); // still manual reset

    SyncEventC other = SyncEventC::create(false, false, "OtherEvent", &existed);
    EXPECT_FALSE(existed);
    EXPECT_FALSE(other == first);

    // Both handles must be closed, since either one keeps the named event alive.
    first.close();
    second.close();
    SyncEventC again = SyncEventC::create(false, false, "StopTestThreadEvent", &existed);
    EXPECT_FALSE(existed);
    // The old event was left set, so a reset one here shows that a new event was made under the
    // name.
    EXPECT_FALSE(again.isSet());

    SyncEventC unnamed = SyncEventC::create(false, false, "", &existed);
    EXPECT_FALSE(existed);
    EXPECT_TRUE(unnamed.isValid());
}

} // namespace
