#pragma once
#include "devices/interface/ProviderSlot.h"

// The EDM controller, as far as the device-services interface asks it.
class EDMCtrlIC
{
public:
    virtual ~EDMCtrlIC() = default;
    // Set while an EDM firmware update runs.
    virtual bool isBusy() = 0;

    DUNV_PROVIDER_SLOT(EDMCtrlIC)
};
