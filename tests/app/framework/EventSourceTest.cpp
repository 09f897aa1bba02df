// The event source over the real device services: key mapping, the fixed
// order of the device queues, device message translation, the wait mask,
// and the start-up key sequence with its recording and playback.
#include "app/framework/AutoexecRestartSettingC.h"
#include "ChainDoubles.h"

#include <algorithm>

#include "app/framework/DevFacadeKeys.h"
#include "app/framework/ErrorEvtC.h"
#include "app/framework/EventTimerT.h"
#include "app/framework/KeyMapping.h"
#include "app/framework/MeasurementEvtC.h"
#include "app/framework/PoolDataEvtC.h"
#include "app/framework/RemoteEvtC.h"
#include "app/framework/RemoteModeIC.h"
#include "app/framework/SleepEvtC.h"
#include "app/framework/StatusBarEvtC.h"
#include "app/framework/TouchEvtC.h"
#include "devices/interface/FPPoolChangedEventC.h"
#include "devices/interface/TSAngleMeasEventC.h"
#include "devices/interface/TSCOMStrEventC.h"
#include "devices/interface/TSTimerEventC.h"
#include "support/Eventually.h"

using namespace fw;

namespace
{
// The helpers feed input in at the device side and read results back at the application side, so a
// test passes through the whole translation in between.
class EventSourceTest : public FrameworkFixture
{
protected:
    // The next event, checked for its type and handed back for inspection.
    std::unique_ptr<EventC> next() { return std::unique_ptr<EventC>(getNextEvent()); }
    // Counts exact matches in the call log of the device double, for checking effects that produce
    // no event.
    int count(const std::string& call)
    {
        const auto calls = d.log.calls();
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }
    void pool(SPL_POOL_SELECT p, unsigned short entry)
    {
        FPPoolChangedEventC event(p, entry);
        dunv()->SendEvent(event);
    }
    void line(const std::string& text)
    {
        TSCOMStrEventC event(text);
        dunv()->SendEvent(event);
    }
    // Reads a stored text through the device interface, so the tests see what was really saved and
    // not the buffer in memory.
    std::string text(unsigned short id)
    {
        char buffer[256] = {};
        devGetSysAscii(id, buffer);
        return buffer;
    }
};

// Scripted remote handler: a test sets the results it returns and afterwards reads the lines and
// flags it was called with.
class RemoteModeD : public RemoteModeIC
{
public:
    bool isRemoteModeOn() override { return on; }
    short parseRemoteLine(const char* line, bool& answered, std::int32_t& remoteCode) override
    {
        lines.push_back(line);
        answered = answer;
        remoteCode = 13;
        return result;
    }
    short handleRemotePoolChange(std::int32_t, std::uint16_t entryId, int flag, std::int32_t& remoteCode) override
    {
        flags.push_back(flag);
        // Entry 250 gets a code of its own, 12, so a test can tell that the code in the event came
        // from here.
        remoteCode = entryId == 250 ? 12 : 14;
        return poolResult;
    }
    bool on = true;
    bool answer = false;
    short result = 0;
    short poolResult = 0;
    std::vector<std::string> lines;
    std::vector<int> flags;
};
} // namespace

TEST_F(EventSourceTest, KeyMappingTable)
{
    struct CaseT
    {
        std::uint16_t device;
        std::int32_t key;
        char16_t character;
    };
    // Device codes 1 to 10 keep their number, but the character is the digit one lower: code 5 is
    // key 5 and '4'. Codes without a mapping, such as 13 or 259, give key 0 and the character
    // 0xFFFF.
    const CaseT cases[] = {
        {1, 1, u'0'},   {5, 5, u'4'},   {10, 10, u'9'}, {11, 11, u'-'}, {12, 12, u'.'}, {13, 0, 0xFFFF},
        {14, 31, 0xFFFF}, {17, 34, 0xFFFF}, {20, 14, 0xFFFF}, {51, 19, 0xFFFF}, {54, 22, 0xFFFF},
        {56, 23, 0xFFFF}, {59, 27, 0xFFFF}, {60, 15, 13},  {62, 24, 0xFFFF}, {63, 18, 0xFFFF},
        {0, 0, 0xFFFF}, {259, 0, 0xFFFF}, {99, 0, 0xFFFF},
    };
    for (const CaseT& c : cases)
    {
        // Start values that no case expects, so an output left unwritten would fail the test.
        std::int32_t key = -1;
        char16_t character = 0;
        mapDeviceKeyCode(c.device, key, character);
        EXPECT_EQ(key, c.key) << c.device;
        EXPECT_EQ(character, c.character) << c.device;
    }

    // Without a numeric keyboard the digit, minus and point keys do nothing.
    properties.properties[0] = false;
    for (std::uint16_t device : {1, 10, 11, 12})
    {
        std::int32_t key = 0;
        char16_t character = 0;
        mapDeviceKeyCode(device, key, character);
        // Key 35 is the key without function. It differs from the 0 of an unknown code, so the two
        // cases stay distinguishable.
        EXPECT_EQ(key, 35) << device;
    }
}

TEST_F(EventSourceTest, TriggerKeysTakeTheirConfiguredFunction)
{
    // Status 205 (or 308 for the second trigger on instruments with property
    // 1): 1 gives key 26, 2 key 25, anything else the key without function.
    struct CaseT
    {
        short status205;
        short status308;
        bool property1;
        std::uint16_t device;
        std::int32_t key;
    };
    // Device key 32 goes by status 205 whatever the property says. Key 64 goes by 308 only with
    // property 1: with 205 = 1 and 308 = 2 it gives 26 without the property, while 308 = 2 with
    // the property gives 25.
    const CaseT cases[] = {
        {1, 0, false, 32, 26}, {0, 0, false, 32, 35}, {1, 2, false, 64, 26}, {0, 2, true, 64, 25},
        {1, 3, true, 64, 35},  {0, 1, true, 32, 35},  {1, 2, true, 32, 26},
    };
    for (const CaseT& c : cases)
    {
        ASSERT_EQ(devSetStatus(205, c.status205), 0);
        ASSERT_EQ(devSetStatus(308, c.status308), 0);
        properties.properties[1] = c.property1;
        std::int32_t key = 0;
        char16_t character = 0;
        mapDeviceKeyCode(c.device, key, character);
        EXPECT_EQ(key, c.key) << c.device << " " << c.status205 << " " << c.property1;
    }
}

TEST_F(EventSourceTest, PendingEventsComeFirstAndSleepsPauseHere)
{
    // Queued at the device before the others but expected last, since events already pending in
    // the application are handed out first.
    key(60);
    queue.push(new StatusBarEvtC(5));
    queue.push(new KeyEvtC(19, 0xFFFF));
    queue.push(new MirtEvtC(12, 0));
    queue.push(new TouchEvtC(PointT(3, 4)));
    // Pending events come out in the order they were pushed, with no ranking by type.
    const std::int32_t types[] = {UI_EVENT_STATUS_BAR, UI_EVENT_KEY, UI_EVENT_MIRT, UI_EVENT_TOUCH};
    for (std::int32_t type : types)
    {
        auto event = next();
        ASSERT_NE(event, nullptr);
        EXPECT_EQ(event->getType(), type);
    }
    auto device = next();
    ASSERT_NE(KeyEvtC::fromEvent(device.get()), nullptr);
    // Device code 60 arrives as application key 15, so this event went through the mapping, unlike
    // the ones pushed directly.
    EXPECT_EQ(KeyEvtC::fromEvent(device.get())->getKeyCode(), 15);

    // 999 ms pause here and give nothing; 1,000 ms is no pause at all.
    const uint32_t othersWaiting = plat::detail::timedWaitCount();
    // Taken before the thread starts, so that a rise in the count shows the thread has reached its
    // wait.
    std::atomic<int> done{0};
    std::atomic<bool> gotEvent{false};
    queue.push(new SleepEvtC(999));
    std::thread app([&] {
        gotEvent = next() != nullptr;
        done = 1;
    });
    // The clock may move only once the thread is waiting. Advanced earlier, the time would pass
    // before the pause began and the thread would wait for more.
    EXPECT_TRUE(eventually([&] { return plat::detail::timedWaitCount() > othersWaiting; }));
    clock.advance(998);
    // Real time: a pause that ended early would end within it (other
    // threads' timed waits make the count no measure of this one).
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(done.load(), 0);
    // Completes 998 + 1 = 999 ms, the exact length of the pause.
    clock.advance(1);
    app.join();
    EXPECT_FALSE(gotEvent.load());

    queue.push(new SleepEvtC(1000));
    done = 0;
    std::thread noPause([&] {
        gotEvent = next() != nullptr;
        done = 1;
    });
    // Waits in real time with a limit, and the result is checked on the next line, so a pause by
    // mistake gives a failure and not a hang.
    eventually([&] { return done.load() != 0; }, std::chrono::seconds(2));
    EXPECT_EQ(done.load(), 1);
    // Taken just when the thread did pause: moving the clock releases it, since the join below
    // would otherwise block for good.
    if (done.load() == 0)
        clock.advance(1000);
    noPause.join();
    EXPECT_FALSE(gotEvent.load());
}

TEST_F(EventSourceTest, DeviceQueuesInFixedOrder)
{
    EventTimerT timer;
    timer.start(100);
    clock.advance(100);
    // The inputs are fed in exactly the reverse of the expected order, timer first and key last,
    // so arrival order cannot produce the result by chance.
    pool(SPL_POOL_SYSTEM, 1019);
    message(12);
    line("GET/M/WI11");
    dunv()->AddEvent(ADD_EVENT_TOUCH, 30, 40, 0);
    key(60);
    const std::int32_t order[] = {UI_EVENT_KEY, UI_EVENT_TOUCH, UI_EVENT_SERIAL_LINE, UI_EVENT_MIRT,
                                  UI_EVENT_POOL_DATA, UI_EVENT_TIMER};
    for (std::int32_t type : order)
    {
        auto event = next();
        ASSERT_NE(event, nullptr) << type;
        EXPECT_EQ(event->getType(), type);
        if (const PoolDataEvtC* p = PoolDataEvtC::fromEvent(event.get()))
        {
            // The system pool of the device appears as pool 1 on the application side, while the
            // entry id passes through unchanged.
            EXPECT_EQ(p->getPool(), 1);
            EXPECT_EQ(p->getEntryId(), 1019);
        }
        if (const TouchEvtC* t = TouchEvtC::fromEvent(event.get()))
        {
            EXPECT_EQ(t->getX(), 30);
            EXPECT_EQ(t->getY(), 40);
        }
        if (const TimerEvtC* t = TimerEvtC::fromEvent(event.get()))
        {
            // Compared with the running timer's own id, because which slot it got is not fixed by
            // the test.
            EXPECT_EQ(t->getTimerId(), timer.getId());
        }
        if (const SerialIOEvtC* l = toSerialIOEvt(event.get()))
        {
            EXPECT_STREQ(l->getLine(), "GET/M/WI11");
        }
    }
    // The key and the touch each gave the click.
    EXPECT_EQ(count("beepNormal"), 2);
    timer.stop();
}

TEST_F(EventSourceTest, DeviceMessagesTranslated)
{
    struct CaseT
    {
        int device;
        std::int32_t type;
        std::int32_t code;
        std::int32_t value;
    };
    // Columns are device code, event type, application code and value. The numbers are not simply
    // carried over: device 9 becomes 8, device 8 becomes 9, and device 24 becomes an error event
    // with code 25. Device 37 happens to keep its number.
    const CaseT cases[] = {
        {1, UI_EVENT_MIRT, 1, 0},    {9, UI_EVENT_MIRT, 8, 0},    {8, UI_EVENT_MIRT, 9, 1},
        {29, UI_EVENT_MIRT, 17, 0},  {24, UI_EVENT_ERROR, 25, 0}, {37, UI_EVENT_MIRT, 37, 0},
    };
    for (const CaseT& c : cases)
    {
        message(c.device);
        auto event = next();
        ASSERT_NE(event, nullptr) << c.device;
        EXPECT_EQ(event->getType(), c.type) << c.device;
        if (const MirtEvtC* m = MirtEvtC::fromEvent(event.get()))
        {
            EXPECT_EQ(m->getCode(), c.code);
            EXPECT_EQ(m->getValue(), c.value);
        }
        if (const ErrorEvtC* e = ErrorEvtC::fromEvent(event.get()))
        {
            EXPECT_EQ(e->getCode(), c.code);
        }
    }
    // Message 9 carries the current dialog id.
    setCurrentDialogId(800);
    message(8);
    auto dialog = next();
    EXPECT_EQ(MirtEvtC::fromEvent(dialog.get())->getValue(), 800);

    // The shut-down message stops the frame from being drawn again.
    MainD main;
    message(6);
    auto shutdown = next();
    EXPECT_EQ(MirtEvtC::fromEvent(shutdown.get())->getCode(), 6);
    EXPECT_FALSE(main.refresh);

    // A code without an application meaning gives nothing.
    message(40);
    EXPECT_EQ(next(), nullptr);
}

TEST_F(EventSourceTest, EscapeWhileTrackingEndsTheMeasurement)
{
    ASSERT_EQ(devSetStatus(167, 1), 0);
    key(20);
    // While status 167 is 1, the escape key is used up: a measuring call goes to the device and
    // the application gets no event.
    EXPECT_EQ(next(), nullptr);
    EXPECT_EQ(count("measDist 0 1"), 1);

    ASSERT_EQ(devSetStatus(167, 3), 0);
    key(20);
    auto escape = next();
    ASSERT_NE(KeyEvtC::fromEvent(escape.get()), nullptr);
    EXPECT_EQ(KeyEvtC::fromEvent(escape.get())->getKeyCode(), 14);
    // Still 1 from the first part: with status 3 the key passes through as key 14 and no second
    // call is made.
    EXPECT_EQ(count("measDist 0 1"), 1);
}

TEST_F(EventSourceTest, NarrowWaitMaskDoesNotSpinOnOtherEvents)
{
    // Keeps the simulated clock moving in steps while the test is blocked; without it the wait
    // below would not run out.
    ClockPumpC pump(clock, 1000);
    key(60);
    setEventWaitMask(WAIT_BIT_LINE);
    // The pending key does not end the wait: it runs its full time-out.
    EXPECT_EQ(next(), nullptr);
    // At least 10,000 ms of simulated time went by. A shorter time would mean that the pending key
    // had ended the wait, and a caller asking in a loop would then spin.
    EXPECT_GE(pump.advanced(), 10000u);

    // A pending pool change comes out after the time-out all the same.
    pool(SPL_POOL_STATUS, 30);
    // The mask governs what ends the wait, not what may be delivered after it, so the pool change
    // is still returned.
    auto event = next();
    ASSERT_NE(PoolDataEvtC::fromEvent(event.get()), nullptr);

    // A line is what this mask waits for.
    line("abc");
    auto text = next();
    ASSERT_NE(toSerialIOEvt(text.get()), nullptr);

    // The key stays queued until keys are asked for again.
    setEventWaitMask(WAIT_MASK_ALL);
    // This is the key queued at the start of the test; three calls under the narrow mask have left
    // it in place.
    auto keyEvent = next();
    ASSERT_NE(KeyEvtC::fromEvent(keyEvent.get()), nullptr);
}

TEST_F(EventSourceTest, MeasurementDuringAnEditComesOutOnceAfterIt)
{
    ClockPumpC pump(clock, 1000);
    // Under this mask the measurement must be held back. Nothing may come out yet, but it must not
    // be lost either.
    setEventWaitMask(223);
    TSAngleMeasEventC done;
    dunv()->SendEvent(done);
    EXPECT_EQ(next(), nullptr);
    setEventWaitMask(WAIT_MASK_ALL);
    auto event = next();
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->getType(), UI_EVENT_MEASUREMENT);
    // A second call gives nothing, so delivering the held measurement also clears it.
    EXPECT_EQ(next(), nullptr);
}

TEST_F(EventSourceTest, LinesInRemoteMode)
{
    RemoteModeD remote;
    // The handler is a local object and is installed by pointer, so it has to be removed again at
    // the end of the test.
    RemoteModeIC::install(&remote);
    line("%R1Q,2008:");
    auto event = next();
    ASSERT_NE(RemoteEvtC::fromEvent(event.get()), nullptr);
    EXPECT_EQ(RemoteEvtC::fromEvent(event.get())->getCode(), 13);
    // The handler reported success without having answered itself, so the event source sends the
    // reply and passes the handler's code on as an event.
    EXPECT_EQ(count("send ?"), 1);

    // With this result the line gives no event, and the sender gets "@W127" as the reply.
    remote.result = DEV_RC_NOT_ASKED;
    line("x");
    EXPECT_EQ(next(), nullptr);
    EXPECT_EQ(count("send @W127"), 1);
    remote.answer = true;
    remote.result = 3;
    line("y");
    EXPECT_EQ(next(), nullptr);
    // The count has not moved: when the handler says it has answered, no second reply may follow.
    // Its result 3 also keeps an event from being made.
    EXPECT_EQ(count("send ?"), 1);

    // Pool changes go to the remote handler; its own status leaves the mode.
    pool(SPL_POOL_STATUS, 250);
    auto leave = next();
    EXPECT_EQ(RemoteEvtC::fromEvent(leave.get())->getCode(), 12);
    // A result other than 0 suppresses the event. The handler was still called, as its second flag
    // shows.
    remote.poolResult = 7;
    pool(SPL_POOL_STATUS, 40);
    EXPECT_EQ(next(), nullptr);
    // The flag passed along is 0 for entry 250 and 1 for entry 40.
    EXPECT_EQ(remote.flags, (std::vector<int>{0, 1}));
    RemoteModeIC::install(nullptr);
}

TEST_F(EventSourceTest, RecordingEndsAtTheFullBufferAndIsSavedWhole)
{
    keySeqClear();
    keySeqStartRecording();
    // One key more than the buffer holds. The codes repeat from 1 to 10, which map to themselves,
    // so i = 64 would be key 5.
    for (int i = 0; i < 65; ++i)
        key(static_cast<unsigned short>(1 + i % 10));
    for (int i = 0; i < 64; ++i)
    {
        auto event = next();
        ASSERT_NE(KeyEvtC::fromEvent(event.get()), nullptr);
        EXPECT_EQ(KeyEvtC::fromEvent(event.get())->getKeyCode(), 1 + i % 10);
    }
    auto end = next();
    ASSERT_NE(KeyEvtC::fromEvent(end.get()), nullptr);
    // In place of the 65th key, 5, the application gets key 36, which tells it that the recording
    // has ended.
    EXPECT_EQ(KeyEvtC::fromEvent(end.get())->getKeyCode(), 36);
    EXPECT_EQ(KeyEvtC::fromEvent(end.get())->getChar(), char16_t(0xFFFF));
    EXPECT_FALSE(keySeqIsRecording());
    EXPECT_EQ(keySeqGetCount(), 64);
    // Texts 404, 1019, 1020 and 1021 take 16 codes each.
    EXPECT_TRUE(keySeqIsSaved());
    EXPECT_EQ(keySeqGetSavedCount(), 64);
    // Positions 0 to 15 of the sequence: 1 to 10, then 1 to 6.
    EXPECT_EQ(text(404), std::string("\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x01\x02\x03\x04\x05\x06"));
    // Positions 48 to 63. The first is 1 + 48 % 10 = 9 and the last 1 + 63 % 10 = 4.
    EXPECT_EQ(text(1021), std::string("\x09\x0a\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x01\x02\x03\x04"));
    // Reads the four texts back into the buffer, so the checks below cover the saved form and its
    // order.
    keySeqLoadAll();
    EXPECT_EQ(keySeqGetCount(), 64);
    EXPECT_EQ(keySeqGetKey(63), 4);
}

TEST_F(EventSourceTest, SixteenKeysEndedByEscapeAreSavedWhole)
{
    keySeqStartRecording();
    for (int i = 0; i < 16; ++i)
        key(60);
    // Ends the recording without becoming part of it: 17 keys are fetched and 16 are stored.
    key(20);
    for (int i = 0; i < 17; ++i)
        next();
    EXPECT_FALSE(keySeqIsRecording());
    EXPECT_TRUE(keySeqIsSaved());
    keySeqLoadAll();
    EXPECT_EQ(keySeqGetCount(), 16);
    // The stored code is the one from the device, 60, and not the application key 15. Playback
    // therefore has to map it again.
    EXPECT_EQ(keySeqGetKey(15), 60);

    keySeqRemoveLastKey();
    EXPECT_EQ(keySeqGetCount(), 15);
    keySeqClear();
    EXPECT_EQ(keySeqGetCount(), 0);
    // Clearing empties the saved text as well as the buffer, so a later load cannot bring the old
    // keys back.
    EXPECT_EQ(text(404), "");
}

TEST_F(EventSourceTest, PlaybackPlaysTheStoredKeysThenRestartsWhenAsked)
{
    // Device codes, which playback maps to the application keys 19, 15 and 3 expected further
    // down.
    const std::uint16_t keys[] = {51, 60, 3};
    ASSERT_TRUE(keySeqStoreText(404, keys, 3));
    // The request has to come before the initialisation, which loads nothing without it.
    keySeqRequestPlayback();
    EXPECT_TRUE(keySeqIsPlaybackRequested());
    d.fs.m_short = 0; // "AutoexecRestart.def" is there
    // The marker alone (a file copied from a stick) restarts nothing: the
    // setting is off by default and appears as off.
    keySeqInitPlayback();
    EXPECT_FALSE(keySeqIsRestartRepeated());
    EXPECT_FALSE(AutoexecRestartSettingC::isEnabled());
    ASSERT_TRUE(AutoexecRestartSettingC::setEnabled(true));
    // The setting is evaluated during initialisation, so switching it on takes effect with this
    // second call.
    keySeqInitPlayback();
    EXPECT_TRUE(keySeqIsRestartRepeated());
    EXPECT_EQ(keySeqGetCount(), 3);
    EXPECT_TRUE(keySeqIsPlaybackActive());

    // Held while the main menu runs its start-up checks.
    keySeqHoldPlayback(true);
    key(14);
    auto real = next();
    // The real key 14, mapped to 31, gets through during the hold. No stored key is used up: the
    // playback below still begins with the first one.
    EXPECT_EQ(KeyEvtC::fromEvent(real.get())->getKeyCode(), 31);
    keySeqHoldPlayback(false);

    // Played keys are paced by the clock, so it has to keep moving while next waits.
    ClockPumpC pump(clock, 100);
    const std::int32_t expected[] = {19, 15, 3};
    for (std::int32_t code : expected)
    {
        const uint64_t before = plat::ClockC::monotonicMs();
        auto event = next();
        ASSERT_NE(KeyEvtC::fromEvent(event.get()), nullptr);
        EXPECT_EQ(KeyEvtC::fromEvent(event.get())->getKeyCode(), code);
        // Measured on the simulated clock: at least 500 ms pass before each played key.
        EXPECT_GE(plat::ClockC::monotonicMs() - before, 500u);
    }
    // Checked after the last key: the restart belongs to the following call, which finds the
    // sequence at its end.
    EXPECT_EQ(count("forceRestart"), 0);
    EXPECT_EQ(next(), nullptr); // the end: disarmed, restart, then the device wait
    EXPECT_FALSE(keySeqIsPlaybackArmed());
    EXPECT_EQ(count("forceRestart"), 1);

    keySeqCancelPlayback();
    EXPECT_FALSE(keySeqIsPlaybackRequested());
    EXPECT_FALSE(keySeqIsPlaybackActive());
}

TEST_F(EventSourceTest, PlaybackNotRequestedOnlyDisarms)
{
    const std::uint16_t keys[] = {60};
    ASSERT_TRUE(keySeqStoreText(404, keys, 1));
    // The stored text stays in place; withdrawing the request is what keeps it from being loaded.
    keySeqCancelPlayback();
    keySeqInitPlayback();
    EXPECT_EQ(keySeqGetCount(), 0); // nothing loaded without a request
    EXPECT_FALSE(keySeqIsRestartRepeated());
    key(60);
    auto event = next();
    // The real key is delivered normally, and the same call disarms the playback, as there is
    // nothing to play.
    EXPECT_EQ(KeyEvtC::fromEvent(event.get())->getKeyCode(), 15);
    EXPECT_FALSE(keySeqIsPlaybackArmed());

    // The main menu prepares a playback from text 404.
    keySeqRequestPlayback();
    // Loads the stored key itself, so the count becomes 1 without another initialisation.
    EXPECT_TRUE(keySeqPreparePlayback());
    EXPECT_EQ(keySeqGetCount(), 1);
    EXPECT_TRUE(keySeqIsPlaybackEnabled());
    keySeqCancelPlayback();
}

TEST_F(EventSourceTest, StoredTextsStopAtTheFirstCodeWithoutAKey)
{
    // 127 stands for 259, which has no application code: the text ends there.
    const std::uint16_t keys[] = {60, 259, 60};
    ASSERT_TRUE(keySeqStoreText(404, keys, 3));
    // Storing does not stop at the code without a key: 60, 127 and 60 are written as the bytes 3c,
    // 7f and 3c. The cut is made on loading.
    EXPECT_EQ(text(404), std::string("\x3c\x7f\x3c"));
    std::uint16_t codes[16] = {};
    // Starts at -1, so that a count of 0 further down can come only from the load.
    int n = -1;
    // Stopping early is no failure: the call succeeds and the count of 1 says how many codes may
    // be used.
    EXPECT_TRUE(keySeqLoadText(404, codes, n));
    EXPECT_EQ(n, 1);
    // A text that holds none: nothing loaded.
    ASSERT_TRUE(keySeqStoreText(1019, keys, 0));
    // An empty text also loads successfully. Callers have to look at the count, since the codes
    // array may still hold those of the previous load.
    EXPECT_TRUE(keySeqLoadText(1019, codes, n));
    EXPECT_EQ(n, 0);
}
