#pragma once
#include "devices/interface/ProviderSlot.h"

// The holder of the current reply channel of the remote command server.
class ComChannelHolderIC
{
public:
    virtual ~ComChannelHolderIC() = default;
    // 6 when no channel is current.
    virtual short send(const char* text) = 0;

    DUNV_PROVIDER_SLOT(ComChannelHolderIC)
};
