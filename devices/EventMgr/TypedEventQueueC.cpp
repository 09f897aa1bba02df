#include "devices/EventMgr/TypedEventQueueC.h"
#include <new>
#include "devices/interface/TSEventC.h"
#include "platform/Wait.h"

uint32_t toPlatformTimeout(long timeoutMs)
{
    if (timeoutMs < 0)
        return plat::INFINITE;
    // The largest finite time-out; INFINITE itself would mean forever.
    if (static_cast<unsigned long>(timeoutMs) >= plat::INFINITE)
        return plat::INFINITE - 1;
    return static_cast<uint32_t>(timeoutMs);
}

TypedEventQueueC::TypedEventQueueC() : m_signal(true, false) {}

TypedEventQueueC::~TypedEventQueueC()
{
    deleteAll();
}

bool TypedEventQueueC::push(TSEventC* event)
{
    if (event == nullptr)
        return false;
    // The signal is set under the queue's lock (it is set exactly while the
    // queue holds events); the taker is woken once that lock is free, so it
    // does not block on it at once (a wake-up less per event).
    plat::DeferredWakesC wakes;
    plat::CriticalSectionLockC lock(m_lock);
    try
    {
        m_list.push_back(event);
    }
    catch (const std::bad_alloc&)
    {
        delete event;
        return false;
    }
    m_signal.set();
    return true;
}

TSEventC* TypedEventQueueC::pop(long timeoutMs)
{
    if (plat::waitForSingle(m_signal, toPlatformTimeout(timeoutMs)) != plat::WAIT_OBJECT_0)
        return nullptr;
    plat::CriticalSectionLockC lock(m_lock);
    if (m_list.empty())
    {
        m_signal.reset();
        return nullptr;
    }
    TSEventC* event = m_list.front();
    m_list.pop_front();
    if (m_list.empty())
        m_signal.reset();
    return event;
}

bool TypedEventQueueC::isEmpty()
{
    plat::CriticalSectionLockC lock(m_lock);
    return m_list.empty();
}

bool TypedEventQueueC::contains(const TSEventC& timerEvent)
{
    plat::CriticalSectionLockC lock(m_lock);
    if (m_list.empty() || !m_signal.isSet())
        return false;
    const unsigned short id = timerEvent.GetTimerId();
    for (const TSEventC* queued : m_list)
    {
        if (queued->GetTimerId() == id)
            return true;
    }
    return false;
}

void TypedEventQueueC::clear()
{
    plat::CriticalSectionLockC lock(m_lock);
    m_list.clear();
    m_signal.reset();
}

void TypedEventQueueC::deleteAll()
{
    plat::CriticalSectionLockC lock(m_lock);
    for (TSEventC* event : m_list)
        delete event;
    m_list.clear();
    m_signal.reset();
}
