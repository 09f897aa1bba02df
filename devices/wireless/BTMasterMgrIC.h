#pragma once
#include <cstddef>

#include "devices/interface/ProviderSlot.h"

// The Bluetooth master module manager.
class BTMasterMgrIC
{
public:
    virtual ~BTMasterMgrIC() = default;
    virtual bool start(const char* pin) = 0;
    virtual bool stop() = 0;
    virtual bool searchPeripheral(char* names, unsigned char* count) = 0;
    virtual bool connectPeripheral(char* address, int mode) = 0;

    // Marks the manager ready (system manager's initialisation).
    virtual bool init() { return true; }
    // Writes text to the connected peripheral; false when none is connected.
    virtual bool sendToPeripheral(const char* text, size_t length)
    {
        (void)text;
        (void)length;
        return false;
    }

    DUNV_PROVIDER_SLOT(BTMasterMgrIC)
};
