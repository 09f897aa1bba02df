#pragma once
#include "app/framework/RemoteOnlineIC.h"

// The serial online interface in the main object's slot: command lines,
// the remote data mode, the remote stake-out, the remote set-out mode and the
// job counts the exchange formats note.
class RemoteOnlineC : public RemoteOnlineIC
{
public:
    // Installs the provider unless another one is installed.
    static void installIfEmpty();
    static void destroyInstance();

    ApplicationC* dispatchSerialCommand(const char* line, QuillIC& main, bool wired) override;
    ApplicationC* createRemoteStakeoutAppl(std::int32_t remoteCode) override;
    void startRemoteDataRequest(std::int32_t remoteCode, QuillIC& main) override;
    void runRemoteRequest() override;
    void resetSerialTransferState() override;
    bool setRemoteSetoutUnits() override;
    DialogAdgC* createSetoutDialog() override;
    void noteJobCount(const char* job, std::int32_t count) override;

private:
    static RemoteOnlineC* s_instance;
};
