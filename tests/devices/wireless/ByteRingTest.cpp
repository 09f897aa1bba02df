/*
 * Checks the wireless byte ring and the request semaphore with its response event, the two pieces
 * that carry module bytes and pair requests with answers. The ring cases fill small rings to their
 * limits, so that wrapping, a full ring and a short read each show in a few bytes. What is taken
 * out is compared as text, which proves count and order together. The semaphore case runs on a
 * manual clock that this thread moves, with the blocking take on a second thread, so a time-out is
 * checked to the millisecond without real waiting.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <future>
#include <string>

#include "devices/wireless/ByteRingT.h"
#include "devices/wireless/RequestSyncT.h"
#include "platform/ManualClockC.h"
#include "platform/Wait.h"
#include "support/Eventually.h"

namespace
{
// Asks for count bytes and shrinks the text to what ringRead returned, so a short read gives a
// shorter string, not padding.
std::string ringTake(ByteRingT& ring, uint32_t count)
{
    std::string out(count, '\0');
    out.resize(ringRead(&ring, out.data(), count));
    return out;
}

TEST(ByteRing, HoldsOneLessThanItsSizeAndWrapsInOrder)
{
    uint8_t storage[8];
    ByteRingT ring;
    ASSERT_EQ(ringInit(&ring, 8, storage), 0);
    EXPECT_EQ(ringFreeSpace(&ring), 7u);
    EXPECT_EQ(ringWrite(&ring, "ABCDEFGH", 8), 7u) << "one slot stays empty";
    EXPECT_EQ(ringWrite(&ring, "I", 1), 0u) << "full";
    EXPECT_EQ(ringUsed(&ring), 7u);
    EXPECT_EQ(ringUsedModulo(&ring), 7u);
    EXPECT_EQ(ringTake(ring, 5), "ABCDE");

    // Across the end of storage: two copies each way, order kept.
    EXPECT_EQ(ringWrite(&ring, "12345", 5), 5u);
    EXPECT_EQ(ringUsed(&ring), 7u);
    EXPECT_EQ(ringUsedModulo(&ring), 7u);
    // Offsets count from the oldest waiting byte, not from the start of storage: "FG12345" waits,
    // so '3' is at 4.
    EXPECT_EQ(ringFindByte(&ring, '3'), 4);
    // The match spans the bytes of two separate writes: G is left from the first, 1 and 2 come
    // from the second.
    const uint8_t sequence[] = {'G', '1', '2'};
    EXPECT_EQ(ringFindSequence(&ring, sequence, 3), 1);
    const uint8_t missing[] = {'2', '1'};
    EXPECT_EQ(ringFindSequence(&ring, missing, 2), -1);
    uint8_t peeked = 0;
    EXPECT_EQ(ringPeek(&ring, 6, &peeked), 1);
    EXPECT_EQ(peeked, '5');
    EXPECT_EQ(ringPeek(&ring, 7, &peeked), 0) << "past what waits";
    EXPECT_EQ(ringTake(ring, 20), "FG12345");
    EXPECT_EQ(ringRead(&ring, &peeked, 1), 0u) << "empty";
    EXPECT_EQ(ringFindByte(&ring, '5'), -1);

    // A damaged index starts again at 0 instead of reading past the storage.
    ring.readIndex.store(99);
    ring.writeIndex.store(0);
    EXPECT_EQ(ringUsed(&ring), 0u);
    ringRelease(&ring);
    EXPECT_EQ(ring.size, 0u);
    EXPECT_EQ(ringWrite(&ring, "A", 1), 0u) << "released";
}

TEST(ByteRing, ReadLineTakesOnlyAWholeLineOrWhatCannotWait)
{
    // expected counts the delimiter but not the terminating zero; left is what must still wait in
    // the ring afterwards.
    struct CaseT
    {
        const char* waiting;
        uint32_t ringSize;
        uint32_t bufferSize;
        uint32_t expected;
        const char* line;
        const char* left;
    };
    const CaseT cases[] = {
        {"AB\nCD", 16, 10, 3, "AB\n", "CD"},
        {"ABCD", 16, 10, 0, "", "ABCD"},    // no delimiter: nothing taken
        {"ABCDEFG", 8, 20, 7, "ABCDEFG", ""}, // a full ring gives what it holds
        {"ABCD", 16, 4, 3, "ABC", "D"},      // the buffer cannot hold more
        {"\n", 16, 10, 1, "\n", ""},
    };
    for (const CaseT& c : cases)
    {
        ByteRingT ring;
        ASSERT_EQ(ringInit(&ring, c.ringSize, nullptr), 0) << "allocated storage";
        ringWriteString(&ring, c.waiting);
        char buffer[32];
        // The fill makes a terminator found at buffer[expected] one that ringReadLine wrote.
        std::memset(buffer, 'x', sizeof buffer);
        EXPECT_EQ(ringReadLine(&ring, buffer, c.bufferSize), c.expected) << c.waiting;
        EXPECT_EQ(std::string(buffer, std::strlen(c.line)), c.line) << c.waiting;
        if (c.expected > 0)
            EXPECT_EQ(buffer[c.expected], '\0');
        // 32 is more than either ring size holds, so this empties the ring.
        EXPECT_EQ(ringTake(ring, 32), c.left) << c.waiting;
        ringRelease(&ring);
    }
}

TEST(ByteRing, UnreadPutsBytesBackInFrontInTheirOrder)
{
    uint8_t storage[8];
    ByteRingT ring;
    ringInit(&ring, 8, storage);
    ringWriteString(&ring, "Z");
    EXPECT_EQ(ringUnread(&ring, "XY", 2), 2u);
    EXPECT_EQ(ringTake(ring, 1), "X");
    EXPECT_EQ(ringTake(ring, 1), "Y");
    EXPECT_EQ(ringTake(ring, 1), "Z");
    // Only as much as is free goes back.
    ringWriteString(&ring, "ABCDE");
    // Seven fit and five wait, so two go back: the first two of "1234", not the last.
    EXPECT_EQ(ringUnread(&ring, "1234", 4), 2u);
    EXPECT_EQ(ringTake(ring, 8), "12ABCDE");
}

TEST(ByteRing, NullRecordsAnswerTheirFailureValues)
{
    EXPECT_EQ(ringInit(nullptr, 8, nullptr), 1);
    EXPECT_EQ(ringUsed(nullptr), 0u);
    EXPECT_EQ(ringFindByte(nullptr, 'a'), -1);
    EXPECT_EQ(ringFindSequence(nullptr, reinterpret_cast<const uint8_t*>("a"), 1), -1);
    EXPECT_EQ(ringWrite(nullptr, "a", 1), 0u);
    char c = 0;
    EXPECT_EQ(ringReadLine(nullptr, &c, 1), 0u);
    ByteRingT uninitialised;
    EXPECT_EQ(ringWrite(&uninitialised, "a", 1), 0u);
}

TEST(RequestSync, ATakeAfterAGiveIsImmediateASecondWaitsItsWholeTimeOut)
{
    plat::ManualClockC clock;
    plat::ClockC::install(&clock);
    RequestSyncT sync;
    EXPECT_EQ(takeRequestSem(&sync, 1000), 0) << "no handle: nothing to wait for";
    ASSERT_EQ(createRequestSem(&sync), 0);
    ASSERT_EQ(createResponseEvent(&sync), 0);
    plat::SyncEventC first = sync.requestSemSyn;
    EXPECT_EQ(createRequestSem(&sync), 0);
    EXPECT_TRUE(sync.requestSemSyn == first) << "made once";

    ASSERT_EQ(giveRequestSem(&sync), 0);
    EXPECT_EQ(takeRequestSem(&sync, 1000), 0) << "at once, the clock unmoved";
    auto second = std::async(std::launch::async, [&] { return takeRequestSem(&sync, 1000); });
    // The clock may move only once the take is blocked; moved earlier, the wait would start late
    // and 1,000 ms would not end it.
    ASSERT_TRUE(eventually([&] { return plat::detail::blockedWaitCount(sync.requestSemSyn) == 1; }));
    clock.advance(999);
    ASSERT_TRUE(eventually([&] { return plat::detail::blockedWaitCount(sync.requestSemSyn) == 1; }));
    EXPECT_EQ(second.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout);
    clock.advance(1);
    EXPECT_NE(second.get(), 0) << "failed after its full time-out";

    // The response event: a signal wakes the waiter, a reset takes it back.
    EXPECT_EQ(signalResponseEvent(&sync), 0);
    resetResponseEvent(&sync);
    // A time-out of 0 only polls, so the standing clock cannot hang the test.
    EXPECT_NE(waitResponseEvent(&sync, 0), 0);
    EXPECT_EQ(signalResponseEvent(&sync), 0);
    EXPECT_EQ(waitResponseEvent(&sync, 0), 0);
    // The clock is a local of this test, so it must be uninstalled before it goes out of scope.
    plat::ClockC::install(nullptr);
}
} // namespace
