/*
 * Checks the rules of waitForSingle and waitForMultiple: which index is answered, what a satisfied
 * wait takes from its objects, when a time-out expires and which handle lists are refused. The
 * blocking tests share one pattern: a second thread waits, the test polls detail::blockedWaitCount
 * until that wait is registered, then signals and joins before it reads the result. Time-out tests
 * run on a clock that moves only by advance(). The last group covers DeferredWakesC, which lets a
 * signal decide a wait at once but holds the thread's wake back until the scope ends.
 */
#include "platform/ManualClockC.h"
#include "platform/MsgQueueC.h"
#include "platform/SyncEventC.h"
#include "platform/Wait.h"
#include "support/Eventually.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

using namespace plat;

namespace
{

// Gives each test its own hand-moved clock. TearDown runs before the members are destroyed, so the
// installed pointer is withdrawn while m_clock still exists.
class ManualClockF : public ::testing::Test
{
protected:
    void SetUp() override { ClockC::install(&m_clock); }
    void TearDown() override { ClockC::install(nullptr); }

    ManualClockC m_clock;
};

// Each row builds three events, tests them with a zero time-out and compares both the answer and
// the state left behind. The second part shows that only the answered event is touched.
TEST(WaitAny, AnswersTheLowestSetIndexAndTakesOnlyThat)
{
    struct CaseT
    {
        bool manual[3];
        bool set[3];
        uint32_t result;
        bool setAfter[3];
    };
    // In the first row events 1 and 2 are set and auto-reset: the answer is index 1, event 1 is
    // reset and event 2 stays set. In the third row event 0 is manual-reset, so it is answered and
    // still remains set.
    const CaseT cases[] = {
        {{false, false, false}, {false, true, true}, WAIT_OBJECT_0 + 1, {false, false, true}},
        {{false, false, false}, {true, true, true}, WAIT_OBJECT_0, {false, true, true}},
        {{true, false, false}, {true, true, false}, WAIT_OBJECT_0, {true, true, false}},
        {{false, true, false}, {false, true, true}, WAIT_OBJECT_0 + 1, {false, true, true}},
        {{false, false, false}, {false, false, true}, WAIT_OBJECT_0 + 2, {false, false, false}},
        {{false, false, false}, {false, false, false}, WAIT_TIMEOUT, {false, false, false}},
    };
    int row = 0;
    for (const CaseT& c : cases) {
        SCOPED_TRACE(row++);
        SyncEventC events[3];
        for (int i = 0; i < 3; ++i)
            events[i] = SyncEventC(c.manual[i], c.set[i]);
        EXPECT_EQ(waitForMultiple(events, 3, false, 0), c.result);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(events[i].isSet(), c.setAfter[i]) << "event " << i;
    }
}

// A wait-all takes everything or nothing. If it reset events one by one while another was missing,
// a signal would be lost to other waiters.
TEST(WaitAll, NeedsEveryObjectAtOnceAndThenTakesTheAutoResetOnes)
{
    SyncEventC events[3] = {SyncEventC(false, true), SyncEventC(true, true), SyncEventC(false, false)};
    // Not all set: nothing is taken.
    EXPECT_EQ(waitForMultiple(events, 3, true, 0), WAIT_TIMEOUT);
    EXPECT_TRUE(events[0].isSet());
    EXPECT_TRUE(events[1].isSet());

    events[2].set();
    // A satisfied wait-all answers WAIT_OBJECT_0 whichever object came last; here that was index
    // 2.
    EXPECT_EQ(waitForMultiple(events, 3, true, 0), WAIT_OBJECT_0);
    EXPECT_FALSE(events[0].isSet());
    EXPECT_TRUE(events[1].isSet()); // manual reset stays
    EXPECT_FALSE(events[2].isSet());
}

TEST(WaitAll, ABlockedWaitAllCompletesWhenTheLastObjectIsSet)
{
    SyncEventC a(false, false);
    SyncEventC b(false, false);
    std::atomic<uint32_t> result{WAIT_FAILED};
    std::thread waiter([&] {
        SyncEventC both[2] = {a, b};
        result = waitForMultiple(both, 2, true, INFINITE);
    });
    // A wait-all counts as blocked on each of its objects, so the count on b shows that the whole
    // wait is in place before a is set.
    ASSERT_TRUE(eventually([&] { return detail::blockedWaitCount(b) == 1; }));
    a.set();
    // Real time: a wait-all that wrongly ended on a alone would end in it.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(detail::blockedWaitCount(b), 1u);
    EXPECT_TRUE(a.isSet()); // not taken while b is missing
    b.set();
    waiter.join();
    EXPECT_EQ(result, WAIT_OBJECT_0);
    EXPECT_FALSE(a.isSet());
    EXPECT_FALSE(b.isSet());
}

TEST(WaitAll, AWaitAnyTakesTheSharedAutoResetEventFirst)
{
    // One thread waits for a and b together, another for a alone: with only
    // a set the single wait gets it, and the wait-all keeps waiting.
    SyncEventC a(false, false);
    SyncEventC b(false, false);
    std::atomic<uint32_t> allResult{WAIT_FAILED};
    std::atomic<uint32_t> anyResult{WAIT_FAILED};
    std::thread all([&] {
        SyncEventC both[2] = {a, b};
        allResult = waitForMultiple(both, 2, true, INFINITE);
    });
    std::thread any([&] { anyResult = waitForSingle(a, INFINITE); });
    // Both waits must be registered before a is set. The two threads may get there in either
    // order, so the outcome must not depend on which came first.
    ASSERT_TRUE(eventually([&] { return detail::blockedWaitCount(a) == 2; }));
    a.set();
    any.join();
    EXPECT_EQ(anyResult, WAIT_OBJECT_0);
    EXPECT_EQ(detail::blockedWaitCount(b), 1u);
    // The single wait used up the first signal of a, so the wait-all needs a second one besides b.
    b.set();
    a.set();
    all.join();
    EXPECT_EQ(allResult, WAIT_OBJECT_0);
}

TEST(Wait, RefusesBadHandleLists)
{
    std::vector<SyncEventC> many;
    // Only the last entry a full list may hold, index 63, is set. The first call below must
    // therefore look through all 64 entries to succeed.
    for (uint32_t i = 0; i < MAXIMUM_WAIT_OBJECTS + 1; ++i)
        many.emplace_back(true, i == MAXIMUM_WAIT_OBJECTS - 1);
    EXPECT_EQ(waitForMultiple(many.data(), MAXIMUM_WAIT_OBJECTS, false, 0), WAIT_OBJECT_0 + 63);
    EXPECT_EQ(waitForMultiple(many.data(), MAXIMUM_WAIT_OBJECTS + 1, false, 0), WAIT_FAILED);
    EXPECT_EQ(waitForMultiple(many.data(), 0, false, 0), WAIT_FAILED);
    EXPECT_EQ(waitForMultiple(nullptr, 1, false, 0), WAIT_FAILED);

    SyncEventC set(true, true);
    // The set event stands first, yet the call fails: an empty handle makes the list invalid even
    // when an earlier object could have satisfied the wait.
    SyncEventC withEmpty[2] = {set, SyncEventC()};
    EXPECT_EQ(waitForMultiple(withEmpty, 2, false, 0), WAIT_FAILED);

    // The same object twice is refused for a wait-all but allowed for a wait-any, which answers
    // the first of the two places.
    SyncEventC twice[2] = {set, set};
    EXPECT_EQ(waitForMultiple(twice, 2, true, 0), WAIT_FAILED);
    EXPECT_EQ(waitForMultiple(twice, 2, false, 0), WAIT_OBJECT_0);
}

TEST_F(ManualClockF, ATimeOutExpiresOnlyWhenTheClockPassesTheDeadline)
{
    SyncEventC event(false, false);
    std::atomic<uint32_t> result{0};
    std::atomic<bool> done{false};
    std::thread waiter([&] {
        result = waitForSingle(event, 15000);
        done = true;
    });
    // The clock may move only once the wait is registered; a deadline taken after the advance
    // would lie later than the steps below reach.
    ASSERT_TRUE(eventually([&] { return detail::blockedWaitCount(event) == 1; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(30)); // real time counts for nothing
    // One millisecond short of the 15000 the wait was given.
    m_clock.advance(14999);
    // A wait whose deadline passed is no longer counted as blocked.
    EXPECT_EQ(detail::blockedWaitCount(event), 1u);
    EXPECT_FALSE(done);
    m_clock.advance(1);
    ASSERT_TRUE(eventually([&] { return done.load(); }));
    waiter.join();
    EXPECT_EQ(result, WAIT_TIMEOUT);
}

// The clock is never advanced here, so the 10000 ms cannot run out and only the signal can end the
// wait.
TEST_F(ManualClockF, ASignalEndsATimedWaitWithoutTimeMoving)
{
    SyncEventC events[2] = {SyncEventC(true, false), SyncEventC(false, false)};
    std::atomic<uint32_t> result{0};
    std::thread waiter([&] { result = waitForMultiple(events, 2, false, 10000); });
    ASSERT_TRUE(eventually([&] { return detail::blockedWaitCount(events[1]) == 1; }));
    events[1].set();
    waiter.join();
    EXPECT_EQ(result, WAIT_OBJECT_0 + 1);
    EXPECT_FALSE(events[1].isSet());
}

// With a clock that stands still, a zero time-out has to return at once instead of waiting for
// time to pass.
TEST_F(ManualClockF, AZeroTimeOutOnlyTests)
{
    SyncEventC event(true, false);
    EXPECT_EQ(waitForSingle(event, 0), WAIT_TIMEOUT);
    event.set();
    EXPECT_EQ(waitForSingle(event, 0), WAIT_OBJECT_0);
}

TEST(Wait, AMessageQueueWaitsTogetherWithEvents)
{
    SyncEventC stop(true, false);
    // Both calls name the same queue. The last argument is true for the handle that is read from
    // and false for the one written to.
    MsgQueueC reader = MsgQueueC::create("WaitTestQueue", 4, 16, true);
    MsgQueueC writer = MsgQueueC::create("WaitTestQueue", 4, 16, false);
    // The copies refer to the same event and queue as the originals, so setting stop or writing a
    // message is seen through this array.
    WaitHandleC handles[2] = {stop, reader};
    EXPECT_EQ(waitForMultiple(handles, 2, false, 0), WAIT_TIMEOUT);

    std::atomic<uint32_t> result{0};
    std::thread waiter([&] { result = waitForMultiple(handles, 2, false, INFINITE); });
    ASSERT_TRUE(eventually([&] { return detail::blockedWaitCount(reader) == 1; }));
    const char message[] = "mounted";
    ASSERT_EQ(writer.write(message, sizeof message, 0), MsgQueueResultT::Ok);
    waiter.join();
    EXPECT_EQ(result, WAIT_OBJECT_0 + 1);

    // Waiting took nothing: the queue stays signalled until it is read empty.
    EXPECT_EQ(waitForMultiple(handles, 2, false, 0), WAIT_OBJECT_0 + 1);
    // Now both objects are signalled, and the event wins by its lower index.
    stop.set();
    EXPECT_EQ(waitForMultiple(handles, 2, false, 0), WAIT_OBJECT_0);
    EXPECT_EQ(waitForMultiple(handles, 2, true, 0), WAIT_OBJECT_0);
    char buffer[16];
    uint32_t got = 0;
    // This was the only message, so reading it empties the queue and ends its signalled state.
    ASSERT_EQ(reader.read(buffer, sizeof buffer, got, 0), MsgQueueResultT::Ok);
    EXPECT_EQ(waitForSingle(reader, 0), WAIT_TIMEOUT);
}

TEST(DeferredWakes, AWaitSatisfiedInTheScopeIsDecidedAtOnceAndEndsWhenTheOutermostScopeEnds)
{
    SyncEventC event(false, false);
    std::atomic<uint32_t> result{WAIT_FAILED};
    std::thread waiter([&] { result = waitForSingle(event, INFINITE); });
    ASSERT_TRUE(eventually([&] { return detail::blockedWaitCount(event) == 1; }));
    {
        // Scopes nest: the end of the inner one sends no wake, and the waiter is released when
        // this one ends.
        DeferredWakesC outer;
        {
            DeferredWakesC inner;
            event.set();
            // The hand-over happened: the auto-reset event is taken and the
            // wait no longer counts as blocked, before any wake.
            EXPECT_FALSE(event.isSet());
            EXPECT_EQ(detail::blockedWaitCount(event), 0u);
        }
        // A second set finds no waiter: the event stays set.
        event.set();
        EXPECT_TRUE(event.isSet());
    }
    waiter.join();
    EXPECT_EQ(result, WAIT_OBJECT_0);
}

TEST_F(ManualClockF, AWaitThatEndedBeforeItsDeferredWakeCameIsLeftAlone)
{
    // The wait is satisfied in the scope, then ends on another wake (the
    // clock's) and its thread goes; the held-back wake must not reach into
    // the ended wait.
    SyncEventC event(true, false);
    // The wait has a time-out so that wakeTimedWaiters() reaches it.
    std::atomic<uint32_t> result{WAIT_FAILED};
    std::thread waiter([&] { result = waitForSingle(event, 10000); });
    ASSERT_TRUE(eventually([&] { return detail::blockedWaitCount(event) == 1; }));
    {
        DeferredWakesC wakes;
        event.set();
        // The woken thread finds its wait already satisfied and returns WAIT_OBJECT_0, although
        // the clock has not moved.
        detail::wakeTimedWaiters();
        // Joining inside the scope makes sure the waiting thread is gone before the held-back wake
        // is due.
        waiter.join();
        EXPECT_EQ(result, WAIT_OBJECT_0);
    }
    EXPECT_TRUE(event.isSet());
}

TEST(DeferredWakes, TwoThreadsHandingTurnsBackAndForthUnderTheirLocksLoseNoWake)
{
    // Each side sets the other's event while holding the lock the other takes
    // next, as an event queue does: every turn must arrive.
    constexpr int ROUNDS = 2000;
    SyncEventC ping(false, false);
    SyncEventC pong(false, false);
    std::mutex lock;
    // A plain int is enough because both threads change it only under lock, and the final read
    // follows the join.
    int turns = 0;
    std::atomic<bool> lost{false};
    std::thread other([&] {
        for (int i = 0; i < ROUNDS && !lost; ++i) {
            // The limit turns a lost wake into a failed test instead of a hang.
            if (waitForSingle(ping, 10000) != WAIT_OBJECT_0) {
                lost = true;
                break;
            }
            // Declared before the guard so that it is destroyed after it: the lock is released
            // first and the wake is sent second. In the other order the woken thread could run
            // straight into the held lock.
            DeferredWakesC wakes;
            std::lock_guard<std::mutex> guard(lock);
            ++turns;
            pong.set();
        }
    });
    for (int i = 0; i < ROUNDS && !lost; ++i) {
        {
            DeferredWakesC wakes;
            std::lock_guard<std::mutex> guard(lock);
            ++turns;
            ping.set();
        }
        if (waitForSingle(pong, 10000) != WAIT_OBJECT_0)
            lost = true;
    }
    // If this side gave up, the other may still be waiting for its turn. The signal lets it go on,
    // see lost and finish, so the join need not sit out the time-out.
    if (lost)
        ping.set();
    other.join();
    EXPECT_FALSE(lost);
    // One turn per side and round, 4000 in all.
    EXPECT_EQ(turns, 2 * ROUNDS);
}

} // namespace
