#pragma once
#include "devices/interface/ProviderSlot.h"

// The holder of the current reply channel of the remote command server.
class ComChannelHolderIC
{
public:
    virtual ~ComChannelHolderIC() = default;
    // 6 when no channel is current.
    virtual short send(const char* text) = 0;
    // Makes the serial cable the current channel (an export chosen for the
    // cable interface goes there, whichever channel spoke last), unless the
    // current one is the USB serial function; 6 when the cable is not built
    // in.
    virtual short useCable() { return 6; }

    DUNV_PROVIDER_SLOT(ComChannelHolderIC)
};
