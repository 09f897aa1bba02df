#pragma once
#include <cstdint>

#include "devices/interface/ProviderSlot.h"

// The remote mode of the serial online interface as the event source uses
// it. Installed by the online interface; without it remote mode is off.
class RemoteModeIC
{
public:
    virtual ~RemoteModeIC() = default;
    virtual bool isRemoteModeOn() = 0;
    // Executes a line in remote mode: 0 a remote event follows, 24 or other
    // codes none. answered: a reply was sent already. remoteCode: what the
    // remote event carries.
    virtual short parseRemoteLine(const char* line, bool& answered, std::int32_t& remoteCode) = 0;
    // flag 0 leaves remote mode; flag 1 consumes the pending pool messages.
    // A non-zero answer suppresses the event.
    virtual short handleRemotePoolChange(std::int32_t pool, std::uint16_t entryId, int flag,
                                         std::int32_t& remoteCode) = 0;

    DUNV_PROVIDER_SLOT(RemoteModeIC)
};
