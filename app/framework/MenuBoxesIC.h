#pragma once
#include <cstdint>

#include "app/framework/SystemMsgBoxesIC.h"
#include "devices/interface/ProviderSlot.h"

// Dialogs the menus own that the common services raise: the level dialog
// after a compensator complaint, the switch back to the prism with its note,
// and the connection boxes of the device messages. Installed by the menus;
// without it none of these shows.
class MenuBoxesIC
{
public:
    virtual ~MenuBoxesIC() = default;
    // Runs the level bubble and laser plummet dialog modally.
    virtual void runLevelDialog() = 0;
    // Switches the EDM target to the prism (no box of the toggle's own, the
    // reflector height not kept) and shows the prism note.
    virtual void switchEdmTargetToPrism() = 0;
    // Runs one of the four connection boxes (Bluetooth or USB, connected or
    // lost) modally; false for any other box, answer untouched.
    virtual bool runConnectionBox(SystemMsgBoxesIC::BoxT box, int& answer) = 0;

    DUNV_PROVIDER_SLOT(MenuBoxesIC)
};
