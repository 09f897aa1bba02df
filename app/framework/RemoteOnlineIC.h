#pragma once
#include <cstdint>

#include "devices/interface/ProviderSlot.h"

class ApplicationC;
class DialogAdgC;
class QuillIC;

// The serial online interface and the remote stake-out as the main object
// uses them (the remote mode of the event source is RemoteModeIC).
// Installed by the online interface; without it serial commands and remote
// requests do nothing.
class RemoteOnlineIC
{
public:
    virtual ~RemoteOnlineIC() = default;
    // Runs one received command line; an application to start (owned by the
    // caller) or null. wired: the line came on the cable or USB channel.
    virtual ApplicationC* dispatchSerialCommand(const char* line, QuillIC& main, bool wired) = 0;
    virtual ApplicationC* createRemoteStakeoutAppl(std::int32_t remoteCode) = 0;
    // Carries out a remote data request (code 11 returns to the main menu first).
    virtual void startRemoteDataRequest(std::int32_t remoteCode, QuillIC& main) = 0;
    // Carries out the request selected by status 215.
    virtual void runRemoteRequest() = 0;
    virtual void resetSerialTransferState() = 0;
    // Sets the units of the remote set-out mode; false (after a box) when
    // they do not take.
    virtual bool setRemoteSetoutUnits() = 0;
    // A new remote set-out dialog, owned by the caller.
    virtual DialogAdgC* createSetoutDialog() = 0;
    // Notes the count in the named job's entry of the serial job list.
    virtual void noteJobCount(const char* job, std::int32_t count) = 0;

    DUNV_PROVIDER_SLOT(RemoteOnlineIC)
};
