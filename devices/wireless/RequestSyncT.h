#pragma once
#include <cstdint>

#include "platform/SyncEventC.h"

// The event pair that lets one request at a time own a radio module:
// requestSemSyn is set while no request owns it, responseEvent when the
// pending request has ended. Both auto-reset, created not signalled. A
// missing handle makes waits and signals do nothing.
struct RequestSyncT
{
    plat::SyncEventC requestSemSyn;
    plat::SyncEventC responseEvent;
};

// 0 on success or when the event existed, 1 when it could not be made.
int createRequestSem(RequestSyncT* sync);
int createResponseEvent(RequestSyncT* sync);
// Waits on the current clock; nonzero when not obtained in time.
int takeRequestSem(RequestSyncT* sync, uint32_t timeoutMs);
int waitResponseEvent(RequestSyncT* sync, uint32_t timeoutMs);
// Nonzero when setting failed.
int giveRequestSem(RequestSyncT* sync);
int signalResponseEvent(RequestSyncT* sync);
void resetRequestSem(RequestSyncT* sync);
void resetResponseEvent(RequestSyncT* sync);
