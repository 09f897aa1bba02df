#pragma once
#include <atomic>
#include <cstdint>

#include "devices/TMCMgr/TmcRecords.h"
#include "platform/SyncEventC.h"

// A reply slot: the event a caller waits on, the identifier of the request
// it waits for, and the stored result. Record, state and pending mark are
// guarded by the measurement manager's slot lock.
class TmcReplySlotC
{
public:
    enum StateT : int
    {
        STATE_EMPTY = 0,
        STATE_DISTANCE = 1, // a distance-type result waiting for the next angle line
        STATE_OTHER = 2,
    };

    explicit TmcReplySlotC(bool signalled);
    virtual ~TmcReplySlotC() = default;
    TmcReplySlotC(const TmcReplySlotC&) = delete;
    TmcReplySlotC& operator=(const TmcReplySlotC&) = delete;

    // A completed record wakes the waiter when it is the expected request
    // (and not a clear, which its delivery already signalled).
    virtual void complete(const TmcSlotRecordT& record);
    // A just stored record wakes the waiter at once for a clear or an EDM text.
    virtual void onStored(const TmcSlotRecordT& stored);

    plat::SyncEventC& event() { return m_event; }
    void expect(int32_t id) { m_expected.store(id); }
    int32_t expected() const { return m_expected.load(); }

    TmcSlotRecordT m_record;
    int m_state = STATE_EMPTY;
    bool m_pending = false;

private:
    plat::SyncEventC m_event;
    std::atomic<int32_t> m_expected{0};
};
