/*
 * Checks that the event classes behave correctly when handled only through their base, TSEventC. A
 * table pairs one event of each kind with the answers expected from the accessors, and every row
 * is read twice, first on the event and then on its clone. The remaining tests cover the buffer
 * sizes for copying a received line, a clone outliving its original, and timer assignment. Each
 * test builds its own events, so their order does not matter.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <memory>
#include "devices/interface/FPPoolChangedEventC.h"
#include "devices/interface/TSAngleMeasEventC.h"
#include "devices/interface/TSCOMStrEventC.h"
#include "devices/interface/TSKeyEventC.h"
#include "devices/interface/TSMirtMsgEventC.h"
#include "devices/interface/TSTimerEventC.h"
#include "devices/interface/TSTouchEventC.h"

namespace
{
// A plain base event of a given type (the base itself is abstract).
class PlainEventC : public TSEventC
{
public:
    explicit PlainEventC(TypeT type = TYPE_NONE) : TSEventC(type) {}
    // Passes the type on, so a clone of a TYPE_KEY event still reports TYPE_KEY. The caller owns
    // the returned object.
    TSEventC* Clone() const override { return new PlainEventC(GetEventType()); }
};

struct EventCaseT
{
    const char* name;
    std::shared_ptr<TSEventC> event;
    TSEventC::TypeT type;
    // Expected answers; 0 where the event's class carries no such payload.
    unsigned short key, timer, poolEntry;
    EVENT_TYPE message;
    SPL_POOL_SELECT pool;
};

// Every accessor of every class, read through the base, on the event and on
// its clone: payloads where the class has one, the base constants elsewhere.
TEST(DeviceEvents, AccessorsAnswerPayloadOrBaseConstant)
{
    // The two message defaults differ: a message event built without a code answers EVENT_NONE,
    // while events of other classes answer EVENT_DEFAULT.
    const EventCaseT cases[] = {
        {"default", std::make_shared<PlainEventC>(), TSEventC::TYPE_NONE, 0, 0, 0, EVENT_DEFAULT, SPL_POOL_NONE},
        {"key", std::make_shared<TSKeyEventC>(60), TSEventC::TYPE_KEY, 60, 0, 0, EVENT_DEFAULT, SPL_POOL_NONE},
        {"timer", std::make_shared<TSTimerEventC>(7), TSEventC::TYPE_TIMER, 0, 7, 0, EVENT_DEFAULT, SPL_POOL_NONE},
        {"message", std::make_shared<TSMirtMsgEventC>(EVENT_POWER_OFF_REQUEST), TSEventC::TYPE_MIRT_MSG, 0, 0, 0,
         EVENT_POWER_OFF_REQUEST, SPL_POOL_NONE},
        {"message default", std::make_shared<TSMirtMsgEventC>(), TSEventC::TYPE_MIRT_MSG, 0, 0, 0, EVENT_NONE,
         SPL_POOL_NONE},
        {"pool", std::make_shared<FPPoolChangedEventC>(SPL_POOL_STATUS, 161), TSEventC::TYPE_POOL_CHANGED, 0, 0,
         161, EVENT_DEFAULT, SPL_POOL_STATUS},
        {"touch", std::make_shared<TSTouchEventC>(12, 34), TSEventC::TYPE_TOUCH, 0, 0, 0, EVENT_DEFAULT,
         SPL_POOL_NONE},
        {"angle", std::make_shared<TSAngleMeasEventC>(), TSEventC::TYPE_ANGLE_MEAS, 0, 0, 0, EVENT_DEFAULT,
         SPL_POOL_NONE},
        {"line", std::make_shared<TSCOMStrEventC>("abc"), TSEventC::TYPE_COM_STR, 0, 0, 0, EVENT_DEFAULT,
         SPL_POOL_NONE},
    };
    for (const EventCaseT& c : cases)
    {
        // Clone returns a raw owning pointer, so it is wrapped at once and freed at the end of
        // each row.
        std::unique_ptr<TSEventC> clone(c.event->Clone());
        ASSERT_NE(clone, nullptr) << c.name;
        for (const TSEventC* e : {static_cast<const TSEventC*>(c.event.get()), static_cast<const TSEventC*>(clone.get())})
        {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(e->GetEventType(), c.type);
            EXPECT_EQ(e->GetKeyCode(), c.key);
            EXPECT_EQ(e->GetTimerId(), c.timer);
            EXPECT_EQ(e->GetMessageCode(), c.message);
            EXPECT_EQ(e->GetPoolID(), c.pool);
            EXPECT_EQ(e->GetPoolEntryID(), c.poolEntry);
            // Nonzero, unequal start values expose an accessor that clears or swaps its outputs.
            unsigned short x = 999, y = 888;
            e->GetTouchCode(x, y);
            if (c.type == TSEventC::TYPE_TOUCH)
            {
                EXPECT_EQ(x, 12);
                EXPECT_EQ(y, 34);
            }
            else
            {
                EXPECT_EQ(x, 999); // left as the caller set them
                EXPECT_EQ(y, 888);
            }
            // The length leaves out the terminator: "abc" gives 3.
            EXPECT_EQ(e->GetStrLength(), c.type == TSEventC::TYPE_COM_STR ? 3u : 0u);
        }
    }
}

TEST(DeviceEvents, CopyComStringSizes)
{
    TSCOMStrEventC line("0123456789");
    char buf[16];
    // The fill makes a partial copy visible, since the line would put '0' over the first 'x'.
    std::memset(buf, 'x', sizeof buf);
    unsigned needed = 0;
    // Ten characters plus the terminator need 11 bytes, so 10 is one short and 11 fits exactly.
    // The needed size is reported even on refusal.
    EXPECT_FALSE(line.CopyCOMString(buf, 10, needed)); // no room for the terminator
    EXPECT_EQ(needed, 11u);
    EXPECT_EQ(buf[0], 'x');
    EXPECT_TRUE(line.CopyCOMString(nullptr, 0, needed)); // size query
    EXPECT_EQ(needed, 11u);
    EXPECT_TRUE(line.CopyCOMString(buf, 11, needed));
    EXPECT_STREQ(buf, "0123456789");

    PlainEventC plain(TSEventC::TYPE_KEY);
    // An event without a line refuses the copy and leaves the caller's 5 in place.
    needed = 5;
    EXPECT_FALSE(plain.CopyCOMString(buf, 16, needed));
    EXPECT_EQ(needed, 5u);
}

TEST(DeviceEvents, CloneOfLineOwnsItsCopy)
{
    auto original = std::make_unique<TSCOMStrEventC>("a received line");
    std::unique_ptr<TSEventC> clone(original->Clone());
    // Destroyed before the read, so a clone that merely pointed into the original's text would be
    // caught.
    original.reset();
    char buf[32];
    unsigned needed = 0;
    ASSERT_TRUE(clone->CopyCOMString(buf, sizeof buf, needed));
    EXPECT_STREQ(buf, "a received line");
}

TEST(DeviceEvents, TimerAssignmentCopiesIdOnly)
{
    // Different ids, so an assignment that did nothing would leave 3 and fail.
    TSTimerEventC a(3), b(9);
    a = b;
    EXPECT_EQ(a.GetTimerId(), 9);
    EXPECT_EQ(a.GetEventType(), TSEventC::TYPE_TIMER);
}
} // namespace
