#pragma once
#include "devices/interface/ProviderSlot.h"

// The busy animation as the dialog stack needs it. Installed by the
// animation; null until then.
class BusyAnimationIC
{
public:
    virtual ~BusyAnimationIC() = default;
    // Back to the first picture; a new dialog starts without a busy state.
    virtual void reset() = 0;

    DUNV_PROVIDER_SLOT(BusyAnimationIC)
};
