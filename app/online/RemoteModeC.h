#pragma once
#include "app/framework/RemoteModeIC.h"

// Remote mode in the event source's slot: its two hooks are the remote word
// hooks (RemoteWords.h).
class RemoteModeC : public RemoteModeIC
{
public:
    // Installs the provider unless another one is installed.
    static void installIfEmpty();
    static void destroyInstance();

    bool isRemoteModeOn() override;
    short parseRemoteLine(const char* line, bool& answered, std::int32_t& remoteCode) override;
    short handleRemotePoolChange(std::int32_t pool, std::uint16_t entryId, int flag,
                                 std::int32_t& remoteCode) override;

private:
    static RemoteModeC* s_instance;
};
