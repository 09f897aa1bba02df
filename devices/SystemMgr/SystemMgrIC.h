#pragma once
#include "devices/interface/ProviderSlot.h"

// The system manager as the device-services interface drives it: the life
// cycle of every manager of the library.
class SystemMgrIC
{
public:
    virtual ~SystemMgrIC() = default;
    virtual bool Init() = 0;
    virtual bool Start() = 0;
    virtual bool Stop() = 0;
    virtual void destroyAll() = 0;
    // Queues a device message unless one with the same code went out within
    // the last minute; false when nothing was queued.
    virtual bool postDeviceMessage(int code)
    {
        (void)code;
        return false;
    }

    // The pools' backup as the system tick runs it, now.
    virtual void backUpPools() {}

    DUNV_PROVIDER_SLOT(SystemMgrIC)
};
