#pragma once
#include <cstdint>

#include "devices/interface/ProviderSlot.h"

// The common application services as the main object and the measuring
// programs use them (their message boxes go through SystemMsgBoxesIC).
// Installed by the common services; without them these steps are skipped
// (no distance is measured, a point id is taken as it stands).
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
    // Measures a distance under the busy indicator with the error boxes and
    // checks of the measuring programs; true when a distance was measured.
    virtual bool runDistanceMeasurement(std::uint8_t programCode) = 0;
    // Copies the current point id (mode 0 text 11, 1 text 910) into the
    // buffer and advances it past the ids the current job uses.
    virtual void findNextFreePointId(char (&buffer)[18], std::int32_t mode, std::int32_t checkMode) = 0;

    DUNV_PROVIDER_SLOT(CommonServicesIC)
};
