#pragma once
#include "devices/interface/ProviderSlot.h"

// The character input mode shared by the editors, as the main object uses
// it for a tap on the input-mode icon. Installed by the editors; without them
// the mode stays as it is.
class CharInputModeIC
{
public:
    virtual ~CharInputModeIC() = default;
    // Switches between numeric and alphanumeric and tells the running editor.
    virtual void toggleCharInputMode() = 0;

    DUNV_PROVIDER_SLOT(CharInputModeIC)
};
