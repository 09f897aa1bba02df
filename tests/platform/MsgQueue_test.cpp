/*
 * Checks the named message queue: two handles created under one name share a queue, one reading
 * and one writing. The cases cover order, size and count limits, refusals, time-outs and the life
 * of a name. Timed waits in the fixture follow a manual clock, so a test starts a blocking call on
 * a second thread, waits until that call is seen to be blocked, and only then advances the clock.
 * The tests without the fixture install no clock.
 */
#include "platform/ManualClockC.h"
#include "platform/MsgQueueC.h"
#include "support/Eventually.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

using namespace plat;

namespace
{

// With the default time-out of 0 a full queue answers Timeout at once instead of waiting.
MsgQueueResultT writeText(MsgQueueC& q, const std::string& text, uint32_t timeoutMs = 0)
{
    return q.write(text.data(), static_cast<uint32_t>(text.size()), timeoutMs);
}

std::string readText(MsgQueueC& q, uint32_t timeoutMs = 0)
{
    char buffer[64];
    uint32_t got = 0;
    if (q.read(buffer, sizeof buffer, got, timeoutMs) != MsgQueueResultT::Ok)
        return "<none>";
    return std::string(buffer, got);
}

// A reader and a writer meeting by name, on a manual clock.
class QueueF : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ClockC::install(&m_clock);
        // Set to the opposite of the expected answer before the first create, so the check fails
        // if create() leaves it alone. The second create starts from false for the same reason.
        bool existed = true;
        m_reader = MsgQueueC::create("TEST_MSG_QUEUE", 2, 8, true, &existed);
        EXPECT_FALSE(existed);
        // The limits of 99 differ from the reader's on purpose: the queue exists already, so they
        // must have no effect.
        m_writer = MsgQueueC::create("TEST_MSG_QUEUE", 99, 99, false, &existed);
        EXPECT_TRUE(existed);
    }

    ManualClockC m_clock;
    MsgQueueC m_reader;
    MsgQueueC m_writer;
};

TEST_F(QueueF, MessagesArriveWholeAndInOrder)
{
    EXPECT_EQ(m_writer.maxMessages(), 2u); // the existing queue's limits
    EXPECT_EQ(m_writer.maxMessageSize(), 8u);
    EXPECT_EQ(writeText(m_writer, "first"), MsgQueueResultT::Ok);
    // Exactly the limit of 8 bytes, which must still fit.
    EXPECT_EQ(writeText(m_writer, "12345678"), MsgQueueResultT::Ok);
    EXPECT_EQ(m_reader.messageCount(), 2u);
    EXPECT_EQ(readText(m_reader), "first");
    EXPECT_EQ(readText(m_reader), "12345678");
    EXPECT_EQ(readText(m_reader), "<none>");
}

TEST_F(QueueF, RefusesWhatItCannotTake)
{
    // Starts at 99 so that the check below shows a refused read setting it to 0.
    uint32_t got = 99;
    char buffer[8];
    // Nine bytes, one over the limit.
    EXPECT_EQ(writeText(m_writer, "123456789"), MsgQueueResultT::MessageTooBig);
    EXPECT_EQ(m_writer.write(nullptr, 4, 0), MsgQueueResultT::InvalidParameter);
    EXPECT_EQ(m_writer.write(buffer, 0, 0), MsgQueueResultT::InvalidParameter);
    // A handle works in one direction only: the reader may not write and the writer may not read.
    EXPECT_EQ(writeText(m_reader, "x"), MsgQueueResultT::AccessDenied);
    EXPECT_EQ(m_writer.read(buffer, sizeof buffer, got, 0), MsgQueueResultT::AccessDenied);
    EXPECT_EQ(got, 0u);

    MsgQueueC empty;
    EXPECT_FALSE(empty.isValid());
    EXPECT_EQ(writeText(empty, "x"), MsgQueueResultT::InvalidHandle);
    EXPECT_EQ(empty.read(buffer, sizeof buffer, got, 0), MsgQueueResultT::InvalidHandle);
    EXPECT_FALSE(MsgQueueC::create("", 1, 0, true).isValid());
    // None of the refused writes may have left a message behind.
    EXPECT_EQ(m_reader.messageCount(), 0u);
}

TEST_F(QueueF, ATooSmallBufferKeepsTheMessage)
{
    ASSERT_EQ(writeText(m_writer, "battery"), MsgQueueResultT::Ok);
    char small[4];
    uint32_t got = 0;
    EXPECT_EQ(m_reader.read(small, sizeof small, got, 0), MsgQueueResultT::BufferTooSmall);
    // On BufferTooSmall the count is the size needed, 7 bytes for "battery", so the caller can
    // come back with a larger buffer. A null buffer of size 0 gets the same answer and is not
    // treated as a bad parameter.
    EXPECT_EQ(got, 7u);
    EXPECT_EQ(m_reader.read(nullptr, 0, got, 0), MsgQueueResultT::BufferTooSmall);
    EXPECT_EQ(readText(m_reader), "battery");
}

TEST_F(QueueF, AReadTimesOutOnlyWhenTheClockPassesIt)
{
    std::atomic<int> result{-1};
    std::thread reader([&] {
        char buffer[8];
        uint32_t got = 0;
        result = static_cast<int>(m_reader.read(buffer, sizeof buffer, got, 500));
    });
    // The read must have fixed its deadline before the clock moves. If it began after the 499 ms,
    // its 500 ms would count from there and the join below would never end.
    ASSERT_TRUE(eventually([&] { return detail::blockedWaitCount(m_reader) == 1; }));
    m_clock.advance(499);
    // A wait whose deadline passed is no longer counted as blocked.
    EXPECT_EQ(detail::blockedWaitCount(m_reader), 1u);
    EXPECT_EQ(result, -1);
    // Takes the clock from 499 to the deadline at 500.
    m_clock.advance(1);
    reader.join();
    EXPECT_EQ(result, static_cast<int>(MsgQueueResultT::Timeout));

    // A message ends a waiting read at once.
    std::string text;
    // The clock is not advanced again, so these 10 seconds cannot run out and only a message can
    // end the read.
    std::thread second([&] { text = readText(m_reader, 10000); });
    ASSERT_TRUE(eventually([&] { return detail::blockedWaitCount(m_reader) == 1; }));
    ASSERT_EQ(writeText(m_writer, "late"), MsgQueueResultT::Ok);
    // Joining first makes the plain string text ready to read on this thread.
    second.join();
    EXPECT_EQ(text, "late");
}

TEST_F(QueueF, AFullQueueMakesAWriterWaitForRoomOrTheTimeOut)
{
    // Two messages fill the queue to its limit of 2.
    ASSERT_EQ(writeText(m_writer, "a"), MsgQueueResultT::Ok);
    ASSERT_EQ(writeText(m_writer, "b"), MsgQueueResultT::Ok);
    EXPECT_EQ(writeText(m_writer, "c", 0), MsgQueueResultT::Timeout);

    // timedWaitCount() takes no queue, so the writer's wait is recognised by a rise above the
    // count found beforehand.
    const uint32_t baseline = detail::timedWaitCount();
    std::atomic<int> result{-1};
    std::thread writer([&] { result = static_cast<int>(writeText(m_writer, "c", 1000)); });
    ASSERT_TRUE(eventually([&] { return detail::timedWaitCount() > baseline; }));
    m_clock.advance(1000);
    writer.join();
    EXPECT_EQ(result, static_cast<int>(MsgQueueResultT::Timeout));

    std::thread patient([&] { result = static_cast<int>(writeText(m_writer, "c", INFINITE)); });
    // Real time: the writer begins its wait for room (either order passes).
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(readText(m_reader), "a"); // makes room
    patient.join();
    // result still held Timeout from the write before, so Ok can only come from this one.
    EXPECT_EQ(result, static_cast<int>(MsgQueueResultT::Ok));
    // The late message goes behind the one already queued.
    EXPECT_EQ(readText(m_reader), "b");
    EXPECT_EQ(readText(m_reader), "c");
}

TEST(MsgQueue, NoLimitOnTheNumberAndNamesLiveWhileAHandleIsOpen)
{
    // The writer's 0 plays no part, since the queue already exists with the reader's setting.
    // Messages are 4 bytes, the size of a uint32_t.
    MsgQueueC reader = MsgQueueC::create("SYSTEM_TEST_QUEUE", MsgQueueC::NO_LIMIT, 4, true);
    MsgQueueC writer = MsgQueueC::create("SYSTEM_TEST_QUEUE", 0, 4, false);
    for (uint32_t i = 0; i < 1000; ++i)
        ASSERT_EQ(writer.write(&i, sizeof i, 0), MsgQueueResultT::Ok);
    EXPECT_EQ(reader.messageCount(), 1000u);

    // With both handles closed the queue ends along with its 1000 unread messages. The same name
    // then makes a new, empty queue.
    reader.close();
    writer.close();
    bool existed = true;
    MsgQueueC fresh = MsgQueueC::create("SYSTEM_TEST_QUEUE", 1, 4, true, &existed);
    EXPECT_FALSE(existed);
    EXPECT_EQ(fresh.messageCount(), 0u);
}

TEST(MsgQueue, ProducerAndConsumerThreadsKeepTheOrder)
{
    // Room for only 3 messages while 2000 pass through, so the producer can never run far ahead
    // and has to wait whenever the reader falls behind.
    MsgQueueC reader = MsgQueueC::create("PIPE_TEST_QUEUE", 3, 4, true);
    MsgQueueC writer = MsgQueueC::create("PIPE_TEST_QUEUE", 3, 4, false);
    constexpr uint32_t count = 2000;
    std::thread producer([&] {
        // The 5-second time-out turns a lost wake-up into a failed check instead of a hang.
        for (uint32_t i = 0; i < count; ++i)
            ASSERT_EQ(writer.write(&i, sizeof i, 5000), MsgQueueResultT::Ok);
    });
    uint32_t expected = 0;
    for (; expected < count; ++expected) {
        uint32_t value = 0;
        uint32_t got = 0;
        ASSERT_EQ(reader.read(&value, sizeof value, got, 5000), MsgQueueResultT::Ok);
        ASSERT_EQ(got, sizeof value);
        // Values are sent in counting order, so a lost, doubled or swapped message shows at the
        // first wrong number.
        ASSERT_EQ(value, expected);
    }
    producer.join();
    EXPECT_EQ(reader.messageCount(), 0u);
}

} // namespace
