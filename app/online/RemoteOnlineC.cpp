/*
 * Connects the main object's online slot to the serial and set-out functions: each call is passed
 * on or answered with a new application or dialog. The object holds no state of its own, so what
 * lasts between calls lives in those functions.
 */
#include "app/online/RemoteOnlineC.h"

#include "app/online/RemoteSetout.h"
#include "app/online/RemoteSetoutDlgC.h"
#include "app/online/RemoteStakeoutApplC.h"
#include "app/online/SerialDispatcher.h"
#include "app/exchange/serial/SerialHandshake.h"
#include "app/exchange/serial/SerialJobList.h"

RemoteOnlineC* RemoteOnlineC::s_instance = nullptr;

void RemoteOnlineC::installIfEmpty()
{
    if (RemoteOnlineIC::instance() != nullptr)
        return;
    s_instance = new RemoteOnlineC();
    RemoteOnlineIC::install(s_instance);
}

void RemoteOnlineC::destroyInstance()
{
    if (s_instance == nullptr)
        return;
    // Clears the slot only while it still holds this object; a provider installed later stays.
    if (RemoteOnlineIC::instance() == s_instance)
        RemoteOnlineIC::install(nullptr);
    delete s_instance;
    s_instance = nullptr;
}

ApplicationC* RemoteOnlineC::dispatchSerialCommand(const char* line, QuillIC& main, bool wired)
{
    // Without the :: the name would find this method again and recurse.
    return ::dispatchSerialCommand(line, main, wired);
}

ApplicationC* RemoteOnlineC::createRemoteStakeoutAppl(std::int32_t remoteCode)
{
    return new RemoteStakeoutApplC(remoteCode);
}

void RemoteOnlineC::startRemoteDataRequest(std::int32_t remoteCode, QuillIC& main)
{
    handleRemoteDataRequest(remoteCode, main);
}

// Outside the set-out dialog: no target to take off the distance.
void RemoteOnlineC::runRemoteRequest()
{
    // The result is dropped: it only tells whether the status held a request, not whether a line
    // was sent.
    measureAndReplySetout(true, 0.0);
}

bool RemoteOnlineC::setRemoteSetoutUnits()
{
    return checkSetoutUnits();
}

DialogAdgC* RemoteOnlineC::createSetoutDialog()
{
    return new RemoteSetoutDlgC();
}

void RemoteOnlineC::resetSerialTransferState()
{
    resetSerialHandshake();
}

void RemoteOnlineC::noteJobCount(const char* job, std::int32_t count)
{
    setJobFixPointCount(job, count);
}
