#pragma once
#include "devices/interface/ProviderSlot.h"

// The display context as the dialog stack needs it. Installed by the display
// context; null until then.
class DisplayContextIC
{
public:
    virtual ~DisplayContextIC() = default;
    // The next draw repaints the whole frame.
    virtual void setFullRedraw() = 0;

    DUNV_PROVIDER_SLOT(DisplayContextIC)
};
