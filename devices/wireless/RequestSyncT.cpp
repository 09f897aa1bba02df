/*
 * Turns null records, missing events and wait results of the request pair into 0 or 1. After
 * creation giveRequestSem must run once, because a new event is not signalled and the first
 * takeRequestSem would otherwise time out.
 */
#include "devices/wireless/RequestSyncT.h"

namespace
{
int requestSyncCreate(plat::SyncEventC& event)
{
    if (!event.isValid())
        event = plat::SyncEventC(false, false);
    return event.isValid() ? 0 : 1;
}

int requestSyncWait(const plat::SyncEventC& event, uint32_t timeoutMs)
{
    // A missing event counts as obtained, so the caller goes on without exclusion.
    if (!event.isValid())
        return 0;
    return plat::waitForSingle(event, timeoutMs) == plat::WAIT_OBJECT_0 ? 0 : 1;
}

int requestSyncSet(plat::SyncEventC& event)
{
    if (!event.isValid())
        return 0;
    return event.set() ? 0 : 1;
}
} // namespace

int createRequestSem(RequestSyncT* sync)
{
    return sync == nullptr ? 1 : requestSyncCreate(sync->requestSemSyn);
}

int createResponseEvent(RequestSyncT* sync)
{
    return sync == nullptr ? 1 : requestSyncCreate(sync->responseEvent);
}

int takeRequestSem(RequestSyncT* sync, uint32_t timeoutMs)
{
    return sync == nullptr ? 0 : requestSyncWait(sync->requestSemSyn, timeoutMs);
}

int waitResponseEvent(RequestSyncT* sync, uint32_t timeoutMs)
{
    return sync == nullptr ? 0 : requestSyncWait(sync->responseEvent, timeoutMs);
}

int giveRequestSem(RequestSyncT* sync)
{
    // An event keeps no count: two gives before a take still admit one request.
    return sync == nullptr ? 0 : requestSyncSet(sync->requestSemSyn);
}

int signalResponseEvent(RequestSyncT* sync)
{
    return sync == nullptr ? 0 : requestSyncSet(sync->responseEvent);
}

void resetRequestSem(RequestSyncT* sync)
{
    if (sync != nullptr && sync->requestSemSyn.isValid())
        sync->requestSemSyn.reset();
}

void resetResponseEvent(RequestSyncT* sync)
{
    // Drops a signal left by an earlier request, which would end the next wait at once.
    if (sync != nullptr && sync->responseEvent.isValid())
        sync->responseEvent.reset();
}
