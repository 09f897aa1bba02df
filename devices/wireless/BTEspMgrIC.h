#pragma once
#include "devices/interface/ProviderSlot.h"

// The ESP32 WiFi and BLE module manager. The int results are 1 on success,
// 0 on failure.
class BTEspMgrIC
{
public:
    virtual ~BTEspMgrIC() = default;
    virtual bool btCommStart() = 0;
    virtual bool btCommStop() = 0;
    virtual bool isBtConnected() = 0;
    virtual int startBle() = 0;
    virtual int stopBle() = 0;
    virtual int startWifi(int mode) = 0;
    virtual int stopWifi() = 0;
    // Fills the list of visible access points; the number found.
    virtual int searchWifi(char* list, int maximum) = 0;
    virtual int connectWifi(char* ssid, char* password, char* third) = 0;

    // Marks the manager ready (system manager's initialisation).
    virtual bool init() { return true; }

    DUNV_PROVIDER_SLOT(BTEspMgrIC)
};
