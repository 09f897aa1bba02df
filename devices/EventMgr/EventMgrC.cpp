#include "devices/EventMgr/EventMgrC.h"
#include <atomic>
#include <cmath>
#include <mutex>
#include <new>
#include "devices/SPLMgr/SPLMgrIC.h"
#include "devices/SPLMgr/StatusPoolIC.h"
#include "devices/SystemUtility/KeyMonitorIC.h"
#include "devices/SystemUtility/SystemUtilityIC.h"
#include "devices/interface/TSCOMStrEventC.h"
#include "devices/interface/TSEventC.h"
#include "devices/interface/TSKeyEventC.h"
#include "devices/interface/TSMirtMsgEventC.h"
#include "devices/interface/TSTimerEventC.h"
#include "devices/interface/TSTouchEventC.h"
#include "platform/DebugOutput.h"
#include "platform/MmTimer.h"
#include "platform/Wait.h"

namespace
{
const char* const EVENTMGR_SOURCE = "devices/EventMgr/EventMgrC.cpp";

std::atomic<EventMgrC*> s_instance{nullptr};
std::mutex s_instanceMutex;

// Managers the event manager calls; a missing one is traced once.
template <class IC>
IC* eventMgrProvider(const char* name)
{
    IC* p = IC::instance();
    if (p == nullptr)
    {
        static std::atomic<bool> s_traced{false};
        if (!s_traced.exchange(true))
            plat::debugOutput(EVENTMGR_SOURCE, "DUNV", "%s is not available: its part of the event handling is skipped",
                              name);
    }
    return p;
}

const double EVENTMGR_TWO_PI = 6.283185307179586;
const double MAX_SLOPE_DISTANCE = 400.0;
const unsigned short STATUS_MEASURED_INPUT = 160;
const unsigned short SYSVAL_HZ = 21;
const unsigned short SYSVAL_V = 22;
const unsigned short SYSVAL_SLOPE = 31;
const unsigned short SYSVAL_HORIZONTAL = 32;
const unsigned short SYSVAL_HEIGHT_DIFF = 33;
const unsigned short ENTER_KEY = 60;
const short NOT_ASKED = DEV_RC_NOT_ASKED;

bool angleInRange(double angle)
{
    return angle > 0.0 && angle < EVENTMGR_TWO_PI;
}

short queueState(TypedEventQueueC& queue)
{
    return queue.isEmpty() ? DEV_RC_NOTHING_PENDING : DEV_RC_OK;
}
// The link number a line carries; 0 for none or for another event.
uint32_t lineLink(const TSEventC* event)
{
    const auto* line = dynamic_cast<const TSCOMStrEventC*>(event);
    return line != nullptr ? line->GetLink() : 0;
}
} // namespace

EventMgrC* EventMgrC::getInstance()
{
    EventMgrC* mgr = s_instance.load(std::memory_order_acquire);
    if (mgr != nullptr)
        return mgr;
    // Producers on several threads may be first; only one builds it.
    std::lock_guard<std::mutex> guard(s_instanceMutex);
    mgr = s_instance.load(std::memory_order_relaxed);
    if (mgr == nullptr)
    {
        mgr = new EventMgrC();
        s_instance.store(mgr, std::memory_order_release);
    }
    return mgr;
}

void EventMgrC::destroyInstance()
{
    std::lock_guard<std::mutex> guard(s_instanceMutex);
    EventMgrC* mgr = s_instance.exchange(nullptr);
    if (mgr != nullptr)
    {
        mgr->clearCapturedKeys();
        delete mgr;
    }
}

// Locks and the measurement signal exist from construction on, so producers
// may send before init and after cleanup without touching a dead lock.
EventMgrC::EventMgrC() : m_measSignal(true, false) {}

EventMgrC::~EventMgrC()
{
    for (TSEventC* line : m_parkedLines)
        delete line;
}

int EventMgrC::init()
{
    {
        plat::CriticalSectionLockC lock(m_measLock);
        m_measFlag = false;
        m_measSignal.reset();
    }
    setKeyCapture(false);
    {
        plat::CriticalSectionLockC lock(m_timerLock);
        for (int i = 0; i < TIMER_SLOTS; ++i)
        {
            m_slots[i] = 0;
            m_oneShot[i] = false;
        }
        m_activeTimers = 0;
    }
    plat::TimeCapsT caps{};
    if (plat::timeGetDevCaps(&caps, sizeof(caps)) == plat::TIMERR_NOERROR)
    {
        uint32_t resolution = caps.periodMin < 1 ? 1 : caps.periodMin;
        m_resolution = resolution > caps.periodMax ? caps.periodMax : resolution;
    }
    else
    {
        m_resolution = 0;
    }
    return 1;
}

int EventMgrC::cleanup()
{
    plat::CriticalSectionLockC lock(m_timerLock);
    for (TypedEventQueueC& queue : m_queues)
        queue.deleteAll();
    plat::CriticalSectionLockC hold(m_lineHoldLock);
    for (TSEventC* line : m_parkedLines)
        delete line;
    m_parkedLines.clear();
    m_lineHold = 0;
    return 1;
}

// ---- sending ------------------------------------------------------------------

bool EventMgrC::hasQueuedEvents()
{
    for (TypedEventQueueC& queue : m_queues)
        if (!queue.isEmpty())
            return true;
    return false;
}

bool EventMgrC::hasEventForWaiter()
{
    const uint32_t asked = m_waiterAsks.load();
    for (int i = 0; i < QUEUE_COUNT; ++i)
        if ((asked & 1u << i) != 0 && !m_queues[i].isEmpty())
            return true;
    if ((asked & 1u << QUEUE_COUNT) == 0)
        return false;
    plat::CriticalSectionLockC lock(m_measLock);
    return m_measFlag;
}

bool EventMgrC::hasBlockedWaiter() const
{
    for (const TypedEventQueueC& queue : m_queues)
        if (plat::detail::blockedWaitCount(queue.signal()) > 0)
            return true;
    return false;
}

short EventMgrC::SendEvent(const TSEventC& event)
{
    const TSEventC::TypeT type = event.GetEventType();
    if (type == TSEventC::TYPE_NONE)
        return -1;
    if (type > TSEventC::TYPE_NONE || type < TSEventC::TYPE_KEY || type == TSEventC::TYPE_EMPTY_LINE)
        return DEV_RC_INVALID;

    if (type == TSEventC::TYPE_ANGLE_MEAS)
    {
        plat::CriticalSectionLockC lock(m_measLock);
        m_measFlag = true;
        m_measSignal.set();
        return DEV_RC_DONE;
    }

    TypedEventQueueC& queue = m_queues[type];
    if (type == TSEventC::TYPE_COM_STR)
    {
        // Another link's line waits aside while one link's exchange runs.
        plat::CriticalSectionLockC hold(m_lineHoldLock);
        const uint32_t link = lineLink(&event);
        if (m_lineHold != 0 && link != 0 && link != m_lineHold)
        {
            TSEventC* copy = event.Clone();
            if (copy == nullptr)
                return DEV_RC_FAILED;
            m_parkedLines.push_back(copy);
            return DEV_RC_DONE;
        }
        return queue.push(event.Clone()) ? DEV_RC_DONE : DEV_RC_FAILED;
    }
    // At most one pending event per timer slot: expiries never pile up.
    if (type == TSEventC::TYPE_TIMER && queue.contains(event))
        return DEV_RC_OK;
    // A clone that cannot be made is no event; the sender learns it failed.
    if (!queue.push(event.Clone()))
        return DEV_RC_FAILED;
    return DEV_RC_DONE;
}

void EventMgrC::wakeKeyboard()
{
    KeyMonitorIC* keys = eventMgrProvider<KeyMonitorIC>("KeyMonitorIC");
    if (keys == nullptr)
        return;
    unsigned char index = 0xFF;
    keys->getKeyState(index);
    if (SystemUtilityIC* util = eventMgrProvider<SystemUtilityIC>("SystemUtilityIC"))
        util->clearKeyboardIdle(index);
    if ((index == 0 || index == 1) && !keys->isLightOn(index))
        keys->lightOn(index);
}

void EventMgrC::addEvent(TypeT kind, double a, double b, double c)
{
    switch (kind)
    {
    case ADD_EVENT_KEY:
    {
        wakeKeyboard();
        const unsigned short code = static_cast<unsigned short>(static_cast<long long>(a) & 0xFF);
        SendEvent(TSKeyEventC(code));
        break;
    }
    case ADD_EVENT_TOUCH:
    {
        wakeKeyboard();
        const unsigned short x = static_cast<unsigned short>(static_cast<long long>(a) & 0xFFFF);
        const unsigned short y = static_cast<unsigned short>(static_cast<long long>(b) & 0xFFFF);
        SendEvent(TSTouchEventC(x, y));
        break;
    }
    case ADD_EVENT_POWER_OFF:
        SendEvent(TSMirtMsgEventC(EVENT_POWER_OFF_REQUEST));
        break;
    case ADD_EVENT_MSG_REQUEST:
        switch (static_cast<int>(a))
        {
        case 0:
            SendEvent(TSMirtMsgEventC(EVENT_MSG_REQUEST_0));
            SendEvent(TSKeyEventC(ENTER_KEY));
            break;
        case 1:
            SendEvent(TSMirtMsgEventC(EVENT_MSG_REQUEST_1));
            break;
        case 2:
            SendEvent(TSMirtMsgEventC(EVENT_MSG_REQUEST_2));
            break;
        case 3:
            SendEvent(TSMirtMsgEventC(EVENT_MSG_REQUEST_3));
            break;
        default:
            break;
        }
        break;
    case ADD_EVENT_MEASURED:
        storeMeasuredValues(a, b, c);
        break;
    default:
        break;
    }
}

void EventMgrC::storeMeasuredValues(double hz, double v, double slope)
{
    if (StatusPoolIC* pool = eventMgrProvider<StatusPoolIC>("StatusPoolIC"))
        pool->setStatus(STATUS_MEASURED_INPUT, 0);
    SPLMgrIC* spl = eventMgrProvider<SPLMgrIC>("SPLMgrIC");
    if (spl == nullptr)
        return;
    const int inside = SPLMgrIC::CALLER_INSIDE;
    const bool vValid = angleInRange(v);
    if (angleInRange(hz))
        spl->setSysValue(SYSVAL_HZ, hz, false, inside, VALUE_CURRENT);
    if (vValid)
        spl->setSysValue(SYSVAL_V, v, false, inside, VALUE_CURRENT);
    if (slope > 0.0 && slope < MAX_SLOPE_DISTANCE)
    {
        spl->setSysValue(SYSVAL_SLOPE, slope, false, inside, VALUE_LAST_MEASUREMENT);
        // The reduced distances need the zenith angle: a refused angle must
        // not turn into stored horizontal distance and height difference.
        if (vValid)
        {
            spl->setSysValue(SYSVAL_HEIGHT_DIFF, std::cos(v) * slope, false, inside, VALUE_LAST_MEASUREMENT);
            spl->setSysValue(SYSVAL_HORIZONTAL, std::fabs(std::sin(v)) * slope, false, inside,
                             VALUE_LAST_MEASUREMENT);
        }
    }
    else
    {
        spl->setSysValue(SYSVAL_SLOPE, 0.0, false, inside, VALUE_LAST_MEASUREMENT);
    }
}

// ---- waiting --------------------------------------------------------------------

short EventMgrC::WaitOnEvent(long timeoutMs, bool all, short& key, short& touch, short& line, short& emptyLine,
                             short& pool, short& message, short& measurement, short& timer)
{
    // The flags in argument order with the queue each stands for.
    short* const flags[QUEUE_COUNT] = {&key, &touch, &line, &emptyLine, &pool, &message, &timer};
    const int queueOf[QUEUE_COUNT] = {TSEventC::TYPE_KEY,      TSEventC::TYPE_TOUCH,
                                      TSEventC::TYPE_COM_STR,  TSEventC::TYPE_EMPTY_LINE,
                                      TSEventC::TYPE_POOL_CHANGED, TSEventC::TYPE_MIRT_MSG,
                                      TSEventC::TYPE_TIMER};
    const bool measurementAsked = measurement != NOT_ASKED;

    // Wake only for what the caller asked for: a pending event of a queue the
    // caller does not take would otherwise end every wait at once and make
    // its loop spin. A call that asks for nothing waits on every queue.
    plat::WaitHandleC handles[QUEUE_COUNT + 1];
    uint32_t count = 0;
    for (int i = 0; i < QUEUE_COUNT; ++i)
    {
        if (all || *flags[i] != NOT_ASKED)
            handles[count++] = m_queues[queueOf[i]].signal();
    }
    if (measurementAsked)
        handles[count++] = m_measSignal;
    if (count == 0)
    {
        for (int i = 0; i < QUEUE_COUNT; ++i)
            handles[count++] = m_queues[i].signal();
    }

    // What this wait takes, for hasEventForWaiter: the queues' bits, the
    // measurement's above them.
    uint32_t asked = measurementAsked ? 1u << QUEUE_COUNT : 0;
    for (int i = 0; i < QUEUE_COUNT; ++i)
        if (all || *flags[i] != NOT_ASKED)
            asked |= 1u << queueOf[i];
    if (asked == 0)
        asked = (1u << QUEUE_COUNT) - 1;
    m_waiterAsks.store(asked);
    const uint32_t rc = plat::waitForMultiple(handles, count, false, toPlatformTimeout(timeoutMs));
    m_waiterAsks.store(0);
    if (rc >= plat::WAIT_OBJECT_0 + count)
        return DEV_RC_NOTHING_PENDING;

    for (int i = 0; i < QUEUE_COUNT; ++i)
    {
        if (all || *flags[i] != NOT_ASKED)
            *flags[i] = queueState(m_queues[queueOf[i]]);
    }
    if (!all && !measurementAsked)
        return DEV_RC_OK;

    plat::CriticalSectionLockC lock(m_measLock);
    if (m_measFlag)
    {
        m_measFlag = false;
        m_measSignal.reset();
        measurement = DEV_RC_OK;
    }
    else
    {
        measurement = DEV_RC_NOTHING_PENDING;
    }
    return DEV_RC_OK;
}

// ---- getters ----------------------------------------------------------------------

short EventMgrC::GetKey(long timeoutMs, unsigned short& key)
{
    key = 0;
    TSEventC* event = m_queues[TSEventC::TYPE_KEY].pop(timeoutMs);
    if (event == nullptr)
        return DEV_RC_NOTHING_IN_TIME;
    key = event->GetKeyCode();
    delete event;
    plat::CriticalSectionLockC lock(m_captureLock);
    if (m_capture)
    {
        m_captured.push_back(key);
        return DEV_RC_NOTHING_IN_TIME;
    }
    return DEV_RC_OK;
}

short EventMgrC::GetTouch(long timeoutMs, unsigned short& x, unsigned short& y)
{
    TSEventC* event = m_queues[TSEventC::TYPE_TOUCH].pop(timeoutMs);
    if (event == nullptr)
        return DEV_RC_NOTHING_IN_TIME;
    event->GetTouchCode(x, y);
    delete event;
    return DEV_RC_OK;
}

short EventMgrC::GetMirtMsg(EVENT_TYPE& code)
{
    TSEventC* event = m_queues[TSEventC::TYPE_MIRT_MSG].pop(0);
    if (event == nullptr)
        return DEV_RC_NOTHING_PENDING;
    code = event->GetMessageCode();
    delete event;
    return DEV_RC_OK;
}

short EventMgrC::receiveRS232Message(char* buffer, unsigned short size, bool* wired, uint32_t* link)
{
    // Without a buffer there is nowhere to put the line; leave it queued.
    if (buffer == nullptr)
        return DEV_RC_INVALID;
    TSEventC* event = m_queues[TSEventC::TYPE_COM_STR].pop(0);
    if (event == nullptr)
        return DEV_RC_NOTHING_PENDING;
    unsigned needed = 0;
    const bool copied = event->CopyCOMString(buffer, size, needed);
    if (wired != nullptr)
        *wired = event->IsWiredLine();
    if (link != nullptr)
        *link = lineLink(event);
    delete event;
    return copied ? DEV_RC_OK : DEV_RC_INVALID;
}

void EventMgrC::holdLines(uint32_t link)
{
    plat::CriticalSectionLockC hold(m_lineHoldLock);
    m_lineHold = link;
    if (link == 0)
        return;
    m_queues[TSEventC::TYPE_COM_STR].extract(
        [link](const TSEventC* line) {
            const uint32_t of = lineLink(line);
            return of != 0 && of != link;
        },
        m_parkedLines);
}

void EventMgrC::releaseLines()
{
    plat::CriticalSectionLockC hold(m_lineHoldLock);
    m_lineHold = 0;
    TypedEventQueueC& queue = m_queues[TSEventC::TYPE_COM_STR];
    for (TSEventC* line : m_parkedLines)
        queue.push(line);
    m_parkedLines.clear();
}

uint32_t EventMgrC::heldLink()
{
    plat::CriticalSectionLockC hold(m_lineHoldLock);
    return m_lineHold;
}

short EventMgrC::getPoolMessage(SPL_POOL_SELECT& pool, unsigned short& entry)
{
    TSEventC* event = m_queues[TSEventC::TYPE_POOL_CHANGED].pop(0);
    if (event == nullptr)
        return DEV_RC_NOTHING_PENDING;
    pool = event->GetPoolID();
    entry = event->GetPoolEntryID();
    delete event;
    return DEV_RC_OK;
}

// ---- event timers -------------------------------------------------------------------

short EventMgrC::SetEventTimer(long periodMs, bool periodic, char& slot)
{
    if (periodMs < 1)
        return DEV_RC_INVALID;
    slot = 0;
    plat::CriticalSectionLockC lock(m_timerLock);
    int free = -1;
    for (int i = 0; i < TIMER_SLOTS; ++i)
    {
        if (m_slots[i] == 0)
        {
            free = i;
            break;
        }
    }
    if (free < 0)
        return DEV_RC_NOTHING_PENDING;
    // A period the platform cannot take is refused by it below.
    const uint32_t period =
        periodMs > static_cast<long>(plat::TIMER_PERIOD_MAX) ? plat::TIMER_PERIOD_MAX + 1 : periodMs;
    const uint32_t id = plat::timeSetEvent(period, m_resolution, &EventMgrC::timerCallback,
                                           static_cast<uintptr_t>(free + 1),
                                           periodic ? plat::TIME_PERIODIC : plat::TIME_ONESHOT);
    if (id == 0)
        return DEV_RC_NOTHING_PENDING;
    m_slots[free] = id;
    m_oneShot[free] = !periodic;
    slot = static_cast<char>(free + 1);
    ++m_activeTimers;
    return DEV_RC_OK;
}

void EventMgrC::timerCallback(uint32_t, uint32_t, uintptr_t user, uintptr_t, uintptr_t)
{
    EventMgrC* mgr = s_instance.load(std::memory_order_acquire);
    if (mgr != nullptr)
        mgr->SendEvent(TSTimerEventC(static_cast<unsigned short>(user)));
}

short EventMgrC::GetEventTimer(char& slot)
{
    TSEventC* event = m_queues[TSEventC::TYPE_TIMER].pop(0);
    if (event == nullptr)
        return DEV_RC_NOTHING_PENDING;
    slot = static_cast<char>(event->GetTimerId());
    delete event;
    return DEV_RC_OK;
}

short EventMgrC::ResetEventTimer(char slot)
{
    if (slot < 1 || slot > TIMER_SLOTS)
        return DEV_RC_OUT_OF_RANGE;
    const int i = slot - 1;
    const uint32_t rc = plat::timeKillEvent(m_slots[i]);
    if (rc != plat::TIMERR_NOERROR)
    {
        // A one-shot timer that has fired is gone on the platform side, so
        // its kill is refused; its slot must still come free, or every
        // one-shot would take a slot for good.
        const bool firedOneShot = m_slots[i] != 0 && m_oneShot[i] && rc == plat::MMSYSERR_INVALPARAM;
        if (!firedOneShot)
            return rc == plat::MMSYSERR_INVALPARAM ? DEV_RC_OUT_OF_RANGE : DEV_RC_DONE;
    }
    m_slots[i] = 0;
    m_oneShot[i] = false;
    --m_activeTimers;
    return DEV_RC_OK;
}

// ---- key capture ---------------------------------------------------------------------

int EventMgrC::setKeyCapture(bool on)
{
    plat::CriticalSectionLockC lock(m_captureLock);
    m_capture = on;
    return 1;
}

int EventMgrC::takeCapturedKey(unsigned short& key)
{
    plat::CriticalSectionLockC lock(m_captureLock);
    if (m_captured.empty())
    {
        key = 0;
    }
    else
    {
        key = m_captured.front();
        m_captured.pop_front();
    }
    return 1;
}

void EventMgrC::clearCapturedKeys()
{
    plat::CriticalSectionLockC lock(m_captureLock);
    m_captured.clear();
}

void EventMgrC::enterSerialTransfer()
{
    m_serialTransfers.fetch_add(1);
}

void EventMgrC::leaveSerialTransfer()
{
    // A leave without its enter never makes the count negative.
    int open = m_serialTransfers.load();
    while (open > 0 && !m_serialTransfers.compare_exchange_weak(open, open - 1))
    {
    }
}
