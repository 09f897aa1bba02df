#include "app/framework/EventSource.h"

#include <atomic>

#include "app/framework/ApplicationC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DialogAdgC.h"
#include "app/framework/DevFacadeKeys.h"
#include "app/framework/ErrorEvtC.h"
#include "app/framework/EventQueueIC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/KeyMapping.h"
#include "app/framework/KeySequence.h"
#include "app/framework/MeasurementEvtC.h"
#include "app/framework/MirtEvtC.h"
#include "app/framework/PoolDataEvtC.h"
#include "app/framework/QuillIC.h"
#include "app/framework/RemoteEvtC.h"
#include "app/framework/RemoteModeIC.h"
#include "app/framework/Rs232CmdEvtC.h"
#include "app/framework/ScreenSaverCtrlIC.h"
#include "app/framework/SerialIOEvtC.h"
#include "app/framework/SleepEvtC.h"
#include "app/framework/TimerEvtC.h"
#include "app/framework/TouchEvtC.h"
#include "platform/ClockC.h"

namespace
{
// Out flags of devWaitOnEvent.
enum ReadyT
{
    READY_KEY,
    READY_TOUCH,
    READY_LINE,
    READY_EMPTY_LINE,
    READY_POOL,
    READY_MESSAGE,
    READY_MEASUREMENT,
    READY_TIMER,
};

const unsigned short EVENTSOURCE_STATUS_DISTANCE_TRACKING = 167;

// Keys and taps taken from the device services (application thread), and
// what was published before the last wait for input: the dialog on top in
// the high 16 bits, the count of those the host sent below, read together.
std::uint64_t s_inputsTaken = 0;
std::atomic<std::uint64_t> s_inputState{0};
constexpr int INPUT_COUNT_BITS = 48;
constexpr std::uint64_t INPUT_COUNT_MASK = (std::uint64_t(1) << INPUT_COUNT_BITS) - 1;
// The input waits begun (above the low bit) and, in the low bit, whether
// the application sits in one now: drawn, with its own queue empty.
std::atomic<std::uint64_t> s_inputWait{0};

// Before the application waits: what it shows is drawn, the dialog on top
// is the one the next input goes to.
void publishInputDialog()
{
    QuillIC* main = QuillIC::instance();
    const ApplicationC* top = main != nullptr ? main->getTopApplication() : nullptr;
    const DialogAdgC* dialog = top != nullptr ? top->getTopDialog() : nullptr;
    const std::uint16_t id = static_cast<std::uint16_t>(dialog != nullptr ? dialog->getId() : 0);
    // The application's own keys are not the host's; one still queued makes
    // the count lag, never run ahead.
    const std::uint64_t own = devOwnKeysSent();
    const std::uint64_t fromHost = s_inputsTaken > own ? s_inputsTaken - own : 0;
    s_inputState.store(std::uint64_t(id) << INPUT_COUNT_BITS | (fromHost & INPUT_COUNT_MASK));
}
const unsigned short REMOTE_STATUS_ENTRY = 250;
const std::uint32_t PLAYBACK_KEY_SPACING_MS = 500;
const std::int32_t MIRT_SHUTDOWN = 6;
const std::int32_t MIRT_DIALOG = 9;
const std::int32_t MIRT_AS_ERROR = 25;

bool wakesScreenSaver(bool idleCheck)
{
    ScreenSaverCtrlIC* saver = ScreenSaverCtrlIC::instance();
    return saver != nullptr && saver->onUserActivity(idleCheck);
}

RemoteModeIC* remoteMode()
{
    RemoteModeIC* remote = RemoteModeIC::instance();
    return remote != nullptr && remote->isRemoteModeOn() ? remote : nullptr;
}

EventC* fromPendingQueue(EventQueueIC& queue)
{
    EventC* event = queue.pop();
    if (event == nullptr)
        return nullptr;
    if (event->getType() != UI_EVENT_SLEEP)
        return event;
    const std::int32_t delay = toSleepEvt(event)->getDelay();
    delete event;
    if (delay >= 1 && delay <= 999)
        plat::sleepMs(static_cast<std::uint32_t>(delay));
    return nullptr;
}

// A played-back key, or null when none is due.
EventC* fromPlayback()
{
    if (!keySeqIsPlaybackArmed() || keySeqIsPlaybackHeld())
        return nullptr;
    if (!keySeqIsPlaybackRequested())
    {
        keySeqDisarmPlayback();
        return nullptr;
    }
    if (!keySeqHasNextKey())
    {
        keySeqDisarmPlayback();
        keySeqRestartIfRequested();
        return nullptr;
    }
    wakesScreenSaver(false);
    plat::sleepMs(PLAYBACK_KEY_SPACING_MS);
    std::int32_t key = 0;
    char16_t character = KEY_NO_CHAR;
    mapDeviceKeyCode(keySeqNextKey(), key, character);
    return new KeyEvtC(key, character);
}

bool distanceTrackingRuns()
{
    short value = 0;
    if (devGetStatus(EVENTSOURCE_STATUS_DISTANCE_TRACKING, value) != 0)
        return false;
    return value != 0 && value != 3 && value != 4;
}

EventC* fromKey()
{
    // Called only with a key queued, which the call takes whatever follows.
    ++s_inputsTaken;
    devNotAutoShutDown();
    std::int32_t key = 0;
    char16_t character = KEY_NO_CHAR;
    if (wakesScreenSaver(false))
    {
        // The key only wakes the screen saver; the idle check that follows
        // the activity just recorded ends it, so the next key counts again.
        ScreenSaverCtrlIC::instance()->checkIdle();
        devGetKey(0, key, character);
        return new KeyEvtC(KEY_NO_FUNCTION, character);
    }
    if (devGetKey(0, key, character) != 0 || key == KEY_NO_FUNCTION)
        return nullptr;
    devBeepNormal();
    if (key == KEY_ESC && distanceTrackingRuns())
    {
        devMeasDist(static_cast<TMC_MEASURE_PRG>(0), true);
        return nullptr;
    }
    return new KeyEvtC(key, character);
}

EventC* fromTouch()
{
    ++s_inputsTaken;
    devNotAutoShutDown();
    DevPointT point{0, 0};
    if (wakesScreenSaver(false))
    {
        // As for a key: without the idle check every later tap would be
        // eaten as a wake-up tap.
        ScreenSaverCtrlIC::instance()->checkIdle();
        devGetTouch(0, point);
        return new TouchEvtC(PointT(-1, -1));
    }
    if (devGetTouch(0, point) != 0)
        return nullptr;
    devBeepNormal();
    return new TouchEvtC(PointT(point.x, point.y));
}

EventC* fromLine()
{
    char line[SerialIOEvtC::LINE_SIZE] = {};
    bool wired = false;
    if (devReceiveRS232Line(line, sizeof line, wired) != 0)
    {
        devSendRS232Message("@E174");
        return nullptr;
    }
    line[sizeof line - 1] = 0;
    RemoteModeIC* remote = remoteMode();
    if (remote == nullptr)
        return new SerialIOEvtC(line, wired);
    bool answered = false;
    std::int32_t remoteCode = 0;
    const short rc = remote->parseRemoteLine(line, answered, remoteCode);
    if (rc == 0)
    {
        if (!answered)
            devSendRS232Message("?");
        return new RemoteEvtC(remoteCode);
    }
    if (!answered)
        devSendRS232Message(rc == DEV_RC_NOT_ASKED ? "@W127" : "?");
    return nullptr;
}

EventC* fromMessage()
{
    wakesScreenSaver(true);
    int code = 0;
    // A message that cannot be fetched (or that has no application code)
    // gives no event; the caller asks again.
    if (devGetMirtMsg(code) != 0)
        return nullptr;
    if (code < 1 || code > 37)
        return new ErrorEvtC(static_cast<std::int16_t>(code & 0xFF));
    switch (code)
    {
    case MIRT_DIALOG:
    {
        const short dialogId = getCurrentDialogId();
        return new MirtEvtC(code, dialogId > 0 ? dialogId : 1);
    }
    case MIRT_SHUTDOWN:
        // The frame is not drawn again once the library shuts down.
        if (QuillIC* main = QuillIC::instance())
            main->setDisplayRefresh(false);
        return new MirtEvtC(code, 0);
    case MIRT_AS_ERROR:
        return new ErrorEvtC(static_cast<std::int16_t>(code));
    default:
        return new MirtEvtC(code, 0);
    }
}

EventC* fromPoolOrTimer(const bool ready[8])
{
    SPL_POOL_SELECT pool = SPL_POOL_STATUS;
    unsigned short entry = 0;
    if (devGetPoolMessage(pool, entry) == 0)
    {
        RemoteModeIC* remote = remoteMode();
        if (remote == nullptr)
            return new PoolDataEvtC(pool, entry);
        std::int32_t remoteCode = 0;
        if (pool == SPL_POOL_STATUS && entry == REMOTE_STATUS_ENTRY)
            remote->handleRemotePoolChange(pool, entry, 0, remoteCode);
        else if (remote->handleRemotePoolChange(pool, entry, 1, remoteCode) != 0)
            return nullptr;
        return new RemoteEvtC(remoteCode);
    }
    if (ready[READY_TIMER])
    {
        char id = 0;
        if (devGetEventTimer(id) != 0)
            return nullptr;
        return new TimerEvtC(static_cast<std::int16_t>(static_cast<unsigned char>(id)));
    }
    if (ready[READY_MEASUREMENT])
        return new MeasurementEvtC();
    return nullptr;
}
} // namespace

std::int16_t getInputDialogId(std::uint64_t* inputsTaken)
{
    const std::uint64_t state = s_inputState.load();
    if (inputsTaken != nullptr)
        *inputsTaken = state & INPUT_COUNT_MASK;
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(state >> INPUT_COUNT_BITS));
}

bool isWaitingForInput(std::uint64_t* waitsBegun)
{
    const std::uint64_t state = s_inputWait.load();
    if (waitsBegun != nullptr)
        *waitsBegun = state >> 1;
    return (state & 1) != 0;
}

EventC* getNextEvent()
{
    publishInputDialog();
    EventQueueIC* queue = EventQueueIC::instance();
    if (queue != nullptr && !queue->isEmpty())
        return fromPendingQueue(*queue);

    if (EventC* key = fromPlayback())
        return key;

    bool ready[8] = {};
    s_inputWait.store(((s_inputWait.load() >> 1) + 1) << 1 | 1);
    const short waited = devWaitOnEvent(EVENT_SOURCE_WAIT_MS, ready);
    s_inputWait.store(s_inputWait.load() & ~std::uint64_t(1));
    if (waited != 0)
    {
        SPL_POOL_SELECT pool = SPL_POOL_STATUS;
        unsigned short entry = 0;
        if (devGetPoolMessage(pool, entry) == 0)
            return new PoolDataEvtC(pool, entry);
        return nullptr;
    }
    if (ready[READY_KEY])
        return fromKey();
    if (ready[READY_TOUCH])
        return fromTouch();
    if (ready[READY_LINE])
        return fromLine();
    if (ready[READY_EMPTY_LINE])
        return new Rs232CmdEvtC();
    if (ready[READY_MESSAGE])
        return fromMessage();
    return fromPoolOrTimer(ready);
}
