#pragma once
#include <cstdint>

#include "devices/interface/ProviderSlot.h"

class ApplicationC;

// The settings applications that taps on the status bar start, and the
// settings cache. Installed by the settings; without them a tap starts
// nothing.
class SettingsServicesIC
{
public:
    virtual ~SettingsServicesIC() = default;
    // New applications, owned by the caller; null when none can be made.
    virtual ApplicationC* createSettingsCommonAppl(std::int32_t page) = 0;
    virtual ApplicationC* createSysInfoAppl() = 0;
    virtual ApplicationC* createCommunicationAppl() = 0;
    virtual ApplicationC* createEdmSetupAppl(std::int32_t first, std::int32_t second) = 0;
    // Deletes the settings cache singleton (shut-down).
    virtual void destroySettingsCache() = 0;

    DUNV_PROVIDER_SLOT(SettingsServicesIC)
};
