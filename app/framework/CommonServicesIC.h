#pragma once
#include <cstdint>

#include "devices/interface/ProviderSlot.h"

// The common application services as the main object uses them (their
// message boxes go through SystemMsgBoxesIC). Installed by the common
// services; without them these steps are skipped.
class CommonServicesIC
{
public:
    virtual ~CommonServicesIC() = default;
    // True when the tilt is in range; with ask, an out-of-range tilt raises
    // its box (and on answer 1 the level dialog).
    virtual bool checkCompensatorInRange(bool ask) = 0;
    // In the reflectorless EDM modes sets the reflector height to 0 when asked.
    virtual void clearReflectorHeightInRl(bool clear) = 0;
    // Writes back a prism type that suits the EDM mode.
    virtual void matchPrismTypeToEdmMode() = 0;
    virtual void setUserPrismConstant(double value, std::int32_t option) = 0;
    // With the user prism type, the prism constant follows the user constant.
    virtual void syncPrismConstant() = 0;
    virtual void restorePointIdFromJob() = 0;
    virtual void reportPoolChangeToRemote(std::uint16_t entryId) = 0;
    // True while the process-wide shared token is held.
    virtual bool isSharedTokenHeld() = 0;
    // Reads a tilt-state snapshot (start-up).
    virtual void readTiltState() = 0;
    // Deletes the coding singleton (shut-down).
    virtual void destroyCodeListManager() = 0;

    DUNV_PROVIDER_SLOT(CommonServicesIC)
};
