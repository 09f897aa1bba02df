#pragma once
#include "devices/interface/ProviderSlot.h"

#include <cstddef>

// What the module answers about the joined access point.
struct WifiConnectionT
{
    char ssid[33] = {};
    char bssid[18] = {};
    int channel = 0;
    int signal = 0; // dBm
};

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

    // "AT+GMR": appends the module's answer lines to the text (at most size
    // bytes with the terminator); 0 when the module answered in time, 4 when
    // the manager stayed busy. Until the module manager exists: 4, nothing
    // appended.
    virtual short queryVersion(char* text, size_t size)
    {
        (void)text;
        (void)size;
        return 4;
    }
    // Joins an access point ("AT+CWJAP" with SSID and password, each at most
    // 31 characters, which the manager escapes) and queries the connection
    // into the record; 1 on success, 0 when either step failed (also until
    // the module manager exists).
    virtual int joinAccessPoint(const char* ssid, const char* password, WifiConnectionT& connection)
    {
        (void)ssid;
        (void)password;
        (void)connection;
        return 0;
    }

    DUNV_PROVIDER_SLOT(BTEspMgrIC)
};
