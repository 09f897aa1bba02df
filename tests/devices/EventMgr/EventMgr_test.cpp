#include "platform/Wait.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>
#include "devices/EventMgr/EventMgrC.h"
#include "devices/interface/FPPoolChangedEventC.h"
#include "devices/interface/TSAngleMeasEventC.h"
#include "devices/interface/TSCOMStrEventC.h"
#include "devices/interface/TSKeyEventC.h"
#include "devices/interface/TSMirtMsgEventC.h"
#include "devices/interface/TSTimerEventC.h"
#include "devices/interface/TSTouchEventC.h"
#include "platform/DebugOutput.h"
#include "platform/ManualClockC.h"
#include "support/Eventually.h"

namespace
{
class PlainEventC : public TSEventC
{
public:
    explicit PlainEventC(TypeT type = TYPE_NONE) : TSEventC(type) {}
    TSEventC* Clone() const override { return new PlainEventC(GetEventType()); }
};

// The eight wait flags in argument order.
struct FlagsT
{
    short key = 20, touch = 20, line = 20, empty = 20, pool = 20, message = 20, meas = 20, timer = 20;
};

class EventMgrTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        plat::setDebugSink([](const std::string&) {});
        plat::ClockC::install(&clock);
        mgr = EventMgrC::getInstance();
        mgr->init();
    }
    void TearDown() override
    {
        for (char slot = 1; slot <= EventMgrC::TIMER_SLOTS; ++slot)
            mgr->ResetEventTimer(slot);
        mgr->cleanup();
        EventMgrC::destroyInstance();
        plat::ClockC::install(nullptr);
        plat::setDebugSink({});
    }
    // Returns once the waiting thread is blocked in a timed wait, so that its
    // time-out is counted from before the clock is advanced, or once `ended`
    // holds: a wait that the last advance ended too early is seen at once.
    static void settle(const std::function<bool()>& ended = [] { return false; })
    {
        ASSERT_TRUE(eventually([&] { return plat::detail::timedWaitCount() > 0 || ended(); }));
    }

    short wait(long ms, bool all, FlagsT& f)
    {
        return mgr->WaitOnEvent(ms, all, f.key, f.touch, f.line, f.empty, f.pool, f.message, f.meas, f.timer);
    }

    plat::ManualClockC clock;
    EventMgrC* mgr = nullptr;
};

TEST_F(EventMgrTest, EachQueueKeepsItsOrder)
{
    for (unsigned short k = 1; k <= 5; ++k)
    {
        EXPECT_EQ(mgr->SendEvent(TSKeyEventC(k)), 1);
        EXPECT_EQ(mgr->SendEvent(TSMirtMsgEventC(static_cast<EVENT_TYPE>(10 + k))), 1);
        EXPECT_EQ(mgr->SendEvent(TSTouchEventC(k, k * 2)), 1);
        EXPECT_EQ(mgr->SendEvent(TSCOMStrEventC("line" + std::to_string(k))), 1);
    }
    for (unsigned short k = 1; k <= 5; ++k)
    {
        unsigned short key = 0, x = 0, y = 0;
        EVENT_TYPE msg = EVENT_NONE;
        char line[16];
        ASSERT_EQ(mgr->GetKey(0, key), 0);
        EXPECT_EQ(key, k);
        ASSERT_EQ(mgr->GetMirtMsg(msg), 0);
        EXPECT_EQ(msg, 10 + k);
        ASSERT_EQ(mgr->GetTouch(0, x, y), 0);
        EXPECT_EQ(y, k * 2);
        ASSERT_EQ(mgr->receiveRS232Message(line, sizeof line), 0);
        EXPECT_EQ(std::string(line), "line" + std::to_string(k));
    }
}

TEST_F(EventMgrTest, GettersOnEmptyQueues)
{
    unsigned short key = 9, x = 3, y = 4, entry = 5;
    EVENT_TYPE msg = EVENT_SENSOR_STATE;
    SPL_POOL_SELECT pool = SPL_POOL_STATUS;
    char slot = 7;
    char line[4];
    EXPECT_EQ(mgr->GetKey(0, key), 6);
    EXPECT_EQ(key, 0); // cleared first
    EXPECT_EQ(mgr->GetTouch(0, x, y), 6);
    EXPECT_EQ(x, 3);
    EXPECT_EQ(mgr->GetMirtMsg(msg), 20);
    EXPECT_EQ(msg, EVENT_SENSOR_STATE);
    EXPECT_EQ(mgr->getPoolMessage(pool, entry), 20);
    EXPECT_EQ(mgr->GetEventTimer(slot), 20);
    EXPECT_EQ(mgr->receiveRS232Message(line, sizeof line), 20);
    EXPECT_EQ(slot, 7);

    EXPECT_EQ(mgr->SendEvent(FPPoolChangedEventC(SPL_POOL_SYSTEM, 913)), 1);
    EXPECT_EQ(mgr->getPoolMessage(pool, entry), 0);
    EXPECT_EQ(pool, SPL_POOL_SYSTEM);
    EXPECT_EQ(entry, 913);
}

TEST_F(EventMgrTest, SendEventRefusals)
{
    EXPECT_EQ(mgr->SendEvent(PlainEventC()), -1);
    EXPECT_EQ(mgr->SendEvent(PlainEventC(TSEventC::TYPE_EMPTY_LINE)), 2);
    EXPECT_EQ(mgr->SendEvent(PlainEventC(static_cast<TSEventC::TypeT>(9))), 2);
    EXPECT_EQ(mgr->SendEvent(TSTimerEventC(3)), 1);
    EXPECT_EQ(mgr->SendEvent(TSTimerEventC(3)), 0); // one pending per slot
    EXPECT_EQ(mgr->SendEvent(TSTimerEventC(4)), 1);
}

TEST_F(EventMgrTest, LineTooLongIsLost)
{
    mgr->SendEvent(TSCOMStrEventC(std::string(20, 'a')));
    char buf[21];
    EXPECT_EQ(mgr->receiveRS232Message(buf, 20), 2);
    EXPECT_EQ(mgr->receiveRS232Message(buf, 21), 20);
}

TEST_F(EventMgrTest, GetKeyWaitsOnTheInjectableClock)
{
    std::atomic<short> result{-1};
    std::thread waiter([&] {
        unsigned short key = 0;
        result = mgr->GetKey(15000, key);
    });
    settle();
    clock.advance(14999);
    settle([&] { return result.load() != -1; });
    EXPECT_EQ(result.load(), -1);
    clock.advance(1);
    waiter.join();
    EXPECT_EQ(result.load(), 6);

    // A key from another thread ends the wait with the key.
    std::atomic<unsigned short> got{0};
    std::thread taker([&] {
        unsigned short key = 0;
        if (mgr->GetKey(-1, key) == 0)
            got = key;
    });
    mgr->SendEvent(TSKeyEventC(42));
    taker.join();
    EXPECT_EQ(got.load(), 42);
}

TEST_F(EventMgrTest, WaitFlagsPerMode)
{
    FlagsT f;
    EXPECT_EQ(wait(0, false, f), 20); // nothing queued: at once

    mgr->SendEvent(TSKeyEventC(1));
    mgr->SendEvent(TSTimerEventC(2));
    // Per flag: asked flags get their queue's state, unasked stay at 24.
    f = FlagsT{};
    f.touch = 24;
    f.timer = 24;
    f.meas = 24;
    EXPECT_EQ(wait(0, false, f), 0);
    EXPECT_EQ(f.key, 0);
    EXPECT_EQ(f.touch, 24);
    EXPECT_EQ(f.line, 20);
    EXPECT_EQ(f.timer, 24);
    EXPECT_EQ(f.meas, 24);

    // All: every flag but the measurement gets its queue's state.
    f = FlagsT{};
    f.touch = 24;
    f.timer = 24;
    f.meas = 24;
    EXPECT_EQ(wait(0, true, f), 0);
    EXPECT_EQ(f.key, 0);
    EXPECT_EQ(f.touch, 20);
    EXPECT_EQ(f.timer, 0);
    EXPECT_EQ(f.meas, 20); // not raised, reported all the same

    // Nothing asked: waits on every queue, changes no flag.
    FlagsT none{24, 24, 24, 24, 24, 24, 24, 24};
    EXPECT_EQ(wait(0, false, none), 0);
    EXPECT_EQ(none.key, 24);
    EXPECT_EQ(none.timer, 24);
}

TEST_F(EventMgrTest, UnaskedQueueDoesNotEndTheWait)
{
    // A pending touch must not wake a caller that asks for keys only, or its
    // loop would spin for as long as the touch stays queued.
    mgr->SendEvent(TSTouchEventC(1, 2));
    FlagsT f{20, 24, 24, 24, 24, 24, 24, 24};
    EXPECT_EQ(wait(0, false, f), 20);
    EXPECT_EQ(f.key, 20);
    EXPECT_EQ(f.touch, 24);

    std::atomic<short> result{-1};
    std::thread waiter([&] {
        FlagsT g{20, 24, 24, 24, 24, 24, 24, 24};
        result = wait(5000, false, g);
    });
    settle();
    clock.advance(4999);
    settle([&] { return result.load() != -1; });
    EXPECT_EQ(result.load(), -1);
    clock.advance(1);
    waiter.join();
    EXPECT_EQ(result.load(), 20);

    std::atomic<short> keyFlag{-1};
    std::thread keyWaiter([&] {
        FlagsT g{20, 24, 24, 24, 24, 24, 24, 24};
        result = wait(-1, false, g);
        keyFlag = g.key;
    });
    mgr->SendEvent(TSKeyEventC(5));
    keyWaiter.join();
    EXPECT_EQ(result.load(), 0);
    EXPECT_EQ(keyFlag.load(), 0);
}

TEST_F(EventMgrTest, MeasurementFlagIsReportedOnceWhenAsked)
{
    EXPECT_EQ(mgr->SendEvent(TSAngleMeasEventC()), 1);
    FlagsT notAsked{20, 20, 20, 20, 20, 20, 24, 20};
    EXPECT_EQ(wait(0, false, notAsked), 20); // the flag alone does not wake an unasking wait
    EXPECT_EQ(notAsked.meas, 24);

    FlagsT asked;
    EXPECT_EQ(wait(0, false, asked), 0);
    EXPECT_EQ(asked.meas, 0);
    EXPECT_EQ(asked.key, 20);
    asked = FlagsT{};
    EXPECT_EQ(wait(0, false, asked), 20); // cleared by the report

    // All = true reports and clears it even when the argument held 24.
    mgr->SendEvent(TSAngleMeasEventC());
    mgr->SendEvent(TSKeyEventC(1));
    FlagsT all;
    all.meas = 24;
    EXPECT_EQ(wait(0, true, all), 0);
    EXPECT_EQ(all.meas, 0);
}

TEST_F(EventMgrTest, TimerSlotsAndPeriodicDeduplication)
{
    char slot = 5;
    EXPECT_EQ(mgr->SetEventTimer(0, true, slot), 2);
    EXPECT_EQ(slot, 5);

    std::vector<char> slots;
    for (int i = 0; i < 10; ++i)
    {
        ASSERT_EQ(mgr->SetEventTimer(100 * (i + 1), true, slot), 0);
        slots.push_back(slot);
    }
    EXPECT_EQ(slots, (std::vector<char>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(mgr->activeTimerCount(), 10);
    EXPECT_EQ(mgr->SetEventTimer(100, true, slot), 20);
    EXPECT_EQ(slot, 0);

    // Freeing slot 4 makes it the next one given.
    EXPECT_EQ(mgr->ResetEventTimer(4), 0);
    EXPECT_EQ(mgr->ResetEventTimer(4), 5); // already free: refused, nothing changes
    EXPECT_EQ(mgr->activeTimerCount(), 9);
    EXPECT_EQ(mgr->SetEventTimer(100, true, slot), 0);
    EXPECT_EQ(slot, 4);

    // A second of 100 ms expiries leaves one event per slot, not ten.
    clock.advance(1000);
    std::vector<char> fired;
    char got = 0;
    while (mgr->GetEventTimer(got) == 0)
        fired.push_back(got);
    std::sort(fired.begin(), fired.end());
    EXPECT_EQ(fired, (std::vector<char>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

TEST_F(EventMgrTest, OneShotKeepsItsSlotUntilReset)
{
    char a = 0, b = 0, c = 0;
    ASSERT_EQ(mgr->SetEventTimer(50, true, a), 0);
    ASSERT_EQ(mgr->SetEventTimer(50, true, b), 0);
    ASSERT_EQ(mgr->SetEventTimer(200, false, c), 0);
    EXPECT_EQ(c, 3);
    clock.advance(1000);
    char got = 0;
    int threes = 0;
    while (mgr->GetEventTimer(got) == 0)
        threes += got == 3;
    EXPECT_EQ(threes, 1);
    clock.advance(1000);
    while (mgr->GetEventTimer(got) == 0)
        EXPECT_NE(got, 3); // fired once only

    char next = 0;
    ASSERT_EQ(mgr->SetEventTimer(50, true, next), 0);
    EXPECT_EQ(next, 4); // slot 3 still held
    // Its platform timer is gone after firing; resetting still frees the slot.
    EXPECT_EQ(mgr->ResetEventTimer(3), 0);
    ASSERT_EQ(mgr->SetEventTimer(50, true, next), 0);
    EXPECT_EQ(next, 3);
}

TEST_F(EventMgrTest, KeyCapture)
{
    mgr->setKeyCapture(true);
    for (unsigned short k : {5, 7, 9})
        mgr->SendEvent(TSKeyEventC(k));
    unsigned short key = 0;
    for (unsigned short k : {5, 7, 9})
    {
        EXPECT_EQ(mgr->GetKey(0, key), 6);
        EXPECT_EQ(key, k); // written out all the same
    }
    for (unsigned short k : {5, 7, 9, 0, 0})
    {
        EXPECT_EQ(mgr->takeCapturedKey(key), 1);
        EXPECT_EQ(key, k);
    }
    for (int n = 1; n <= 3; ++n)
    {
        for (int i = 0; i < n; ++i)
        {
            mgr->SendEvent(TSKeyEventC(1));
            mgr->GetKey(0, key);
        }
        mgr->clearCapturedKeys();
        mgr->takeCapturedKey(key);
        EXPECT_EQ(key, 0);
    }
    mgr->setKeyCapture(false);
    mgr->SendEvent(TSKeyEventC(8));
    EXPECT_EQ(mgr->GetKey(0, key), 0);
    EXPECT_EQ(key, 8);
}

// Producers on several threads (keys, lines, messages, timers and angle
// events) and one consumer that waits and takes: nothing lost, nothing
// reordered within a producer's stream. Run under ThreadSanitizer too.
TEST(EventMgrStress, ProducersAndOneWaitingConsumer)
{
    plat::setDebugSink([](const std::string&) {});
    EventMgrC* mgr = EventMgrC::getInstance();
    mgr->init();
    const int PRODUCERS = 4;
    const int PER_PRODUCER = 2000;
    std::vector<std::thread> producers;
    for (int p = 0; p < PRODUCERS; ++p)
    {
        producers.emplace_back([mgr, p] {
            for (int i = 0; i < PER_PRODUCER; ++i)
            {
                // Key codes carry producer and sequence, lines likewise.
                if (p % 2 == 0)
                    mgr->SendEvent(TSKeyEventC(static_cast<unsigned short>(p * 10000 + i)));
                else
                    mgr->SendEvent(TSCOMStrEventC(std::to_string(p) + ":" + std::to_string(i)));
                if (i % 100 == 0)
                {
                    mgr->SendEvent(TSAngleMeasEventC());
                    mgr->SendEvent(TSTimerEventC(static_cast<unsigned short>(p + 1)));
                    mgr->addEvent(ADD_EVENT_POWER_OFF, 0, 0, 0);
                }
            }
        });
    }
    std::vector<int> next(PRODUCERS, 0);
    int taken = 0;
    int messages = 0;
    bool ordered = true;
    while (taken < PRODUCERS * PER_PRODUCER)
    {
        short k = 20, t = 20, l = 20, e = 20, pl = 20, m = 20, me = 20, ti = 20;
        if (mgr->WaitOnEvent(2000, false, k, t, l, e, pl, m, me, ti) != 0)
            break;
        unsigned short key = 0;
        while (mgr->GetKey(0, key) == 0)
        {
            const int p = key / 10000;
            ordered = ordered && (key % 10000) == next[p];
            ++next[p];
            ++taken;
        }
        char line[32];
        while (mgr->receiveRS232Message(line, sizeof line) == 0)
        {
            const std::string s(line);
            const int p = std::stoi(s.substr(0, s.find(':')));
            ordered = ordered && std::stoi(s.substr(s.find(':') + 1)) == next[p];
            ++next[p];
            ++taken;
        }
        EVENT_TYPE code;
        while (mgr->GetMirtMsg(code) == 0)
            ++messages;
        char slot;
        while (mgr->GetEventTimer(slot) == 0)
        {
        }
    }
    for (std::thread& t : producers)
        t.join();
    EVENT_TYPE code;
    while (mgr->GetMirtMsg(code) == 0)
        ++messages;
    EXPECT_TRUE(ordered);
    EXPECT_EQ(taken, PRODUCERS * PER_PRODUCER);
    EXPECT_EQ(messages, PRODUCERS * PER_PRODUCER / 100);
    mgr->cleanup();
    EventMgrC::destroyInstance();
    plat::setDebugSink({});
}
} // namespace
