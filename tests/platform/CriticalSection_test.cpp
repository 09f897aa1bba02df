/*
 * Checks that the critical section counts entries per owner, refuses a leave by a thread that does
 * not own it, and excludes other threads through its lock guard. Ownership is probed from a
 * short-lived second thread, because the owner's own attempts succeed.
 */
#include "platform/CriticalSectionC.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace plat;

namespace
{

// Leaves again after a successful entry, so the probe does not change the section's state. The
// join comes before got is read, so the two threads do not race on it.
bool tryFromOtherThread(CriticalSectionC& section)
{
    bool got = false;
    std::thread other([&] {
        got = section.tryEnter();
        if (got)
            section.leave();
    });
    other.join();
    return got;
}

TEST(CriticalSection, IsRecursiveAndHeldUntilTheLastLeave)
{
    CriticalSectionC section;
    section.enter();
    EXPECT_TRUE(section.tryEnter());
    section.enter();
    EXPECT_TRUE(section.isOwnedByCurrentThread());
    EXPECT_FALSE(tryFromOtherThread(section));
    // Three entries are open, the tryEnter included, so only the third leave frees the section.
    EXPECT_TRUE(section.leave());
    EXPECT_TRUE(section.leave());
    EXPECT_FALSE(tryFromOtherThread(section));
    EXPECT_TRUE(section.leave());
    EXPECT_FALSE(section.isOwnedByCurrentThread());
    EXPECT_TRUE(tryFromOtherThread(section));
    EXPECT_FALSE(section.leave()); // not entered any more
}

TEST(CriticalSection, ALeaveByAnotherThreadIsRefused)
{
    CriticalSectionC section;
    section.enter();
    // Starts as true so that only a refused leave can make it false.
    bool left = true;
    std::thread other([&] { left = section.leave(); });
    other.join();
    EXPECT_FALSE(left);
    EXPECT_TRUE(section.isOwnedByCurrentThread());
    EXPECT_TRUE(section.leave());
}

TEST(CriticalSection, LockGuardExcludesOtherThreads)
{
    CriticalSectionC section;
    long counter = 0; // guarded by the section only
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 10000; ++i) {
                CriticalSectionLockC lock(section);
                // The second guard enters recursively; its release must not let another thread in
                // before the first is released.
                CriticalSectionLockC nested(section);
                ++counter;
            }
        });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(counter, 40000);
    EXPECT_TRUE(tryFromOtherThread(section));
}

} // namespace
