#pragma once
#include <list>
#include "platform/CriticalSectionC.h"
#include "platform/SyncEventC.h"

class TSEventC;

// One queue of owned device events of one type, oldest first. Its signal is
// set exactly while the queue holds events, so a waiter can sleep on it.
class TypedEventQueueC
{
public:
    TypedEventQueueC();
    // Deletes whatever is still queued.
    ~TypedEventQueueC();
    TypedEventQueueC(const TypedEventQueueC&) = delete;
    TypedEventQueueC& operator=(const TypedEventQueueC&) = delete;

    // Takes ownership; false (and the event deleted) when no memory is left.
    bool push(TSEventC* event);
    // Waits up to timeoutMs (negative: forever, 0: only test) for an event and
    // takes the oldest; null when none came. The caller owns the result.
    TSEventC* pop(long timeoutMs);
    bool isEmpty();
    // Whether an event of the same timer slot is pending.
    bool contains(const TSEventC& timerEvent);
    // Forgets the queued events without deleting them; resets the signal.
    void clear();
    // Moves the queued events the predicate picks to out, in order; the
    // signal follows what is left.
    template <class PredicateT>
    void extract(PredicateT picks, std::list<TSEventC*>& out)
    {
        plat::CriticalSectionLockC lock(m_lock);
        for (auto it = m_list.begin(); it != m_list.end();)
        {
            if (picks(*it))
            {
                out.push_back(*it);
                it = m_list.erase(it);
            }
            else
                ++it;
        }
        if (m_list.empty())
            m_signal.reset();
    }
    // Deletes every queued event; resets the signal.
    void deleteAll();

    const plat::SyncEventC& signal() const { return m_signal; }

private:
    plat::CriticalSectionC m_lock;
    plat::SyncEventC m_signal;
    std::list<TSEventC*> m_list;
};

// A time-out of the device interface (negative = forever) as a platform one.
uint32_t toPlatformTimeout(long timeoutMs);
