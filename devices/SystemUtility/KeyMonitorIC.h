#pragma once
#include "devices/interface/ProviderSlot.h"

// The keyboard and display module as the event manager and the
// device-services interface use it.
class KeyMonitorIC
{
public:
    virtual ~KeyMonitorIC() = default;
    // Which keyboard (0 or 1) produced the last input.
    virtual short getKeyState(unsigned char& index) = 0;
    virtual bool isLightOn(int index) = 0;
    virtual short lightOn(int index) = 0;
    virtual bool startTouchCalibration() = 0;

    DUNV_PROVIDER_SLOT(KeyMonitorIC)
};
