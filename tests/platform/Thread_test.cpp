/*
 * Drives ThreadC through its life: starting a body with an optional priority, asking it to stop
 * through an event, joining with or without a time-out, starting again and destroying it. Values
 * leave a body through atomics, and the tests mostly read them after join(), when the body can no
 * longer change them. Where another thread must first have reached a blocking point, the test
 * waits for that with eventually() on a counter or flag. The join time-out test installs a
 * ManualClockC, so its time passes only through advance().
 */
#include "platform/ManualClockC.h"
#include "platform/ThreadC.h"
#include "support/Eventually.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

using namespace plat;

namespace
{

TEST(Thread, RunsTheBodyWithItsOwnIdAndPriority)
{
    ThreadC thread(ThreadC::SERVICE_STACK_BYTES);
    EXPECT_EQ(thread.id(), 0u);
    EXPECT_TRUE(thread.join(0)); // nothing started
    std::atomic<uint32_t> seenId{0};
    std::atomic<int> seenPriority{0};
    ASSERT_TRUE(thread.start(
        [&](ThreadC& self) {
            seenId = ThreadC::currentId();
            seenPriority = self.priority();
        },
        2));
    // The body must have ended before the comparisons below. The id stays readable after that; 0
    // stands for a thread that was never started.
    ASSERT_TRUE(thread.join());
    EXPECT_NE(thread.id(), 0u);
    EXPECT_EQ(seenId, thread.id());
    EXPECT_NE(ThreadC::currentId(), thread.id());
    EXPECT_EQ(ThreadC::currentId(), ThreadC::currentId());
    EXPECT_EQ(seenPriority, 2);
    thread.setPriority(5);
    EXPECT_EQ(thread.priority(), 5);
    EXPECT_FALSE(thread.isRunning());
}

// The calling thread's priority: a ThreadC's body changes its ThreadC's,
// any other thread one of its own; neither sees the other's.
TEST(Thread, TheCurrentPriorityIsRecordedPerThread)
{
    EXPECT_EQ(ThreadC::currentPriority(), ThreadC::PRIORITY_NORMAL);
    // Three different values are in play: 7 on the calling thread, 2 given to start() and 255 set
    // inside the body. A value crossing between the threads would fail one of the checks below.
    ThreadC::setCurrentPriority(7);
    ThreadC thread(ThreadC::SERVICE_STACK_BYTES);
    std::atomic<int> seenInside{0};
    ASSERT_TRUE(thread.start(
        [&](ThreadC&) {
            seenInside = ThreadC::currentPriority();
            ThreadC::setCurrentPriority(255);
        },
        2));
    ASSERT_TRUE(thread.join());
    EXPECT_EQ(seenInside, 2);
    EXPECT_EQ(thread.priority(), 255);
    EXPECT_EQ(ThreadC::currentPriority(), 7);
    // A plain std::thread has no ThreadC behind it. It begins at the normal priority and does not
    // inherit the 7 of the thread that created it.
    std::thread plain([&] { seenInside = ThreadC::currentPriority(); });
    plain.join();
    EXPECT_EQ(seenInside, ThreadC::PRIORITY_NORMAL);
    // The gtest runner uses this same thread for later tests, so the 7 must not stay behind.
    ThreadC::setCurrentPriority(ThreadC::PRIORITY_NORMAL);
}

TEST(Thread, RequestStopEndsABodyBlockedOnItsStopEvent)
{
    SyncEventC work(false, false);
    std::atomic<int> worked{0};
    ThreadC thread(ThreadC::SERVICE_STACK_BYTES);
    ASSERT_TRUE(thread.start([&](ThreadC& self) {
        WaitHandleC handles[2] = {self.stopEvent(), work};
        // The stop event comes first because the lowest set index is answered: with both set, the
        // loop ends. Only index 1 keeps it going, so a failed wait ends it too.
        while (waitForMultiple(handles, 2, false, INFINITE) == WAIT_OBJECT_0 + 1)
            ++worked;
    }));
    EXPECT_TRUE(thread.isRunning());
    work.set();
    // The work must be taken before the stop is requested. With both events set the body would see
    // index 0 and leave with worked still 0.
    ASSERT_TRUE(eventually([&] { return worked == 1; }));
    EXPECT_FALSE(thread.stopRequested());
    thread.requestStop();
    EXPECT_TRUE(thread.stopRequested());
    EXPECT_TRUE(thread.join());
    EXPECT_FALSE(thread.isRunning());
}

TEST(Thread, StartsOnceAtATimeAndAgainAfterItEnded)
{
    ThreadC thread(ThreadC::SERVICE_STACK_BYTES);
    // An empty body is refused, and the refusal leaves the object free for the real start that
    // follows.
    EXPECT_FALSE(thread.start(ThreadC::BodyT()));
    ASSERT_TRUE(thread.start([](ThreadC& self) {
        while (!self.stopRequested())
            waitForSingle(self.stopEvent(), INFINITE);
    }));
    // The first body blocks until it is told to stop, so it is certainly still running when this
    // second start is refused.
    EXPECT_FALSE(thread.start([](ThreadC&) {}));
    thread.requestStop();
    ASSERT_TRUE(thread.join());

    std::atomic<bool> secondRan{false};
    ASSERT_TRUE(thread.start([&](ThreadC& self) { secondRan = !self.stopRequested(); }));
    ASSERT_TRUE(thread.join());
    EXPECT_TRUE(secondRan); // the stop request of the first run was cleared
}

TEST(Thread, JoinTimesOutOnTheCurrentClock)
{
    ManualClockC clock;
    ClockC::install(&clock);
    SyncEventC release(true, false);
    ThreadC thread(ThreadC::SERVICE_STACK_BYTES);
    ASSERT_TRUE(thread.start([&](ThreadC&) { waitForSingle(release, INFINITE); }));

    std::atomic<int> joined{-1};
    // Read before the joiner exists, so that a higher count can only come from its timed wait.
    // Advancing the clock before that wait has its deadline would move the deadline too, and 3000
    // ms in total would not reach it.
    const uint32_t baseline = detail::timedWaitCount();
    std::thread joiner([&] { joined = thread.join(3000) ? 1 : 0; });
    ASSERT_TRUE(eventually([&] { return detail::timedWaitCount() > baseline; }));
    clock.advance(2999);
    // Real time: a join that gave up early would end within it.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(joined, -1);
    // 2999 + 1 reaches the deadline of 3000 exactly.
    clock.advance(1);
    joiner.join();
    EXPECT_EQ(joined, 0);
    EXPECT_TRUE(thread.isRunning());

    // The timed-out join left the thread running. Its body waits without limit, so the join below
    // returns only after this.
    release.set();
    EXPECT_TRUE(thread.join());
}

TEST(Thread, DestructorStopsAndJoins)
{
    // Lives outside the inner scope because the body writes to it while the destructor of the
    // thread is running.
    std::atomic<bool> ended{false};
    {
        ThreadC thread(ThreadC::SERVICE_STACK_BYTES);
        ASSERT_TRUE(thread.start([&](ThreadC& self) {
            while (!self.stopRequested())
                std::this_thread::yield();
            ended = true;
        }));
    }
    EXPECT_TRUE(ended);
}

// Each thread runs on the stack size its ThreadC was made with, whatever the
// process's default, and leaves that default as it was.
TEST(Thread, RunsOnTheStackSizeItWasMadeWith)
{
    // Returns the default stack size for new threads of this process, or 0 if it cannot be read.
    const auto defaultSize = [] {
        pthread_attr_t attr;
        size_t size = 0;
        if (::pthread_getattr_default_np(&attr) == 0) {
            ::pthread_attr_getstacksize(&attr, &size);
            ::pthread_attr_destroy(&attr);
        }
        return size;
    };
    const size_t before = defaultSize();
    for (const size_t wanted : {ThreadC::SERVICE_STACK_BYTES, ThreadC::APPLICATION_STACK_BYTES}) {
        ThreadC thread(wanted);
        std::atomic<size_t> seen{0};
        ASSERT_TRUE(thread.start([&](ThreadC&) {
            pthread_attr_t attr;
            size_t size = 0;
            // Asks for the attributes of the running thread itself, so the size seen is the one
            // really in use and not the one requested.
            if (::pthread_getattr_np(::pthread_self(), &attr) == 0) {
                ::pthread_attr_getstacksize(&attr, &size);
                ::pthread_attr_destroy(&attr);
            }
            seen = size;
        }));
        ASSERT_TRUE(thread.join());
        EXPECT_EQ(seen, wanted);
    }
    EXPECT_EQ(defaultSize(), before);
}

TEST(Thread, JoinFromTheThreadItselfFails)
{
    ThreadC thread(ThreadC::SERVICE_STACK_BYTES);
    std::atomic<int> selfJoin{-1};
    // The start value -1 tells a body that never ran from a join that answered false.
    ASSERT_TRUE(thread.start([&](ThreadC& self) { selfJoin = self.join(0) ? 1 : 0; }));
    ASSERT_TRUE(thread.join());
    EXPECT_EQ(selfJoin, 0);
}

} // namespace
