#pragma once
#include <cstdint>

#include "devices/interface/ProviderSlot.h"

// The system message boxes that a waiting message box raises for device
// messages. Installed by the common services that own them; without it no
// such box can be shown.
class SystemMsgBoxesIC
{
public:
    enum BoxT
    {
        BOX_VERSION_CONFLICT,  // dialog 6220
        BOX_BATTERY,           // 6170
        BOX_TEMPERATURE,       // 6180
        BOX_SERVICE,           // 6160, with the message code
        BOX_BT_CONNECTED,      // 1550
        BOX_USB_CONNECTED,     // 1540
        BOX_BT_LOST,           // 1570
        BOX_USB_LOST,          // 1560
        BOX_USB_REMOVED,       // a USB stick removed during access
        BOX_INT_MEMORY_FULL,   // 6700
        BOX_LOW_BATTERY,       // battery nearly empty, raised at every check
        BOX_COMPENSATOR_OUT_OF_RANGE, // answer 1: the operator wants the level dialog
        BOX_END_OF_KEY_SEQUENCE, // the recorded start-up key sequence has ended
        BOX_UPLOAD_BUSY,       // an upload is running; frameless
        BOX_POWER_OFF,         // the power-off question; confirming switches off
    };

    virtual ~SystemMsgBoxesIC() = default;
    // Constructs, runs and destroys the box; false when it could not run.
    virtual bool runBox(BoxT box, std::int32_t code, int& answer) = 0;
    // Called by the main loop once per pass: hands the next device message
    // that a box postponed to the pending event queue while that is empty.
    virtual void queuePostponedMessages() {}

    DUNV_PROVIDER_SLOT(SystemMsgBoxesIC)
};
