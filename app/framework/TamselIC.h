#pragma once
#include "devices/interface/ProviderSlot.h"

// The instrument's main object as message boxes use it, so that its checks
// go on while a box waits modally. The main object installs itself; null
// until then, and the checks are skipped.
class TamselIC
{
public:
    virtual ~TamselIC() = default;
    // The ten-second checks (tilt during tracking, battery, EDM ping, memory).
    virtual void onPeriodicCheck() = 0;
    // The storage tick (restarts the storage timer, checks the storage).
    virtual void onStorageCheck() = 0;
    // Forgets the saved states of the menu dialogs.
    virtual void resetMenuStates() = 0;
    // Writes the switch statuses back, which applies them to the device again.
    virtual void rewriteSwitchStatuses() = 0;
    virtual bool getBatteryWarningShown() const = 0;
    virtual void setBatteryWarningShown(bool shown) = 0;

    DUNV_PROVIDER_SLOT(TamselIC)
};
