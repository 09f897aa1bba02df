#pragma once
#include <cstdint>

#include "devices/interface/ProviderSlot.h"

class ApplicationC;
class DialogAdgC;

// What the program set-up panel reaches in subsystems that are not built in
// yet: the job selection, set station, set orientation and tolerance
// applications and the free-station tolerance dialog. Every creator answers
// none without a provider; the panel shows the "not available" box for an
// application it cannot start.
class SetupServicesIC
{
public:
    virtual ~SetupServicesIC() = default;
    virtual ApplicationC* createJobSelectionAppl(std::uint8_t /*programCode*/) { return nullptr; }
    virtual ApplicationC* createSetStationAppl(std::uint8_t /*programCode*/) { return nullptr; }
    virtual ApplicationC* createSetOrientationAppl(std::uint8_t /*programCode*/, bool /*setup*/) { return nullptr; }
    virtual ApplicationC* createToleranceAppl(std::uint8_t /*programCode*/) { return nullptr; }
    // Over the tolerance settings of the station-setup application.
    virtual DialogAdgC* createFreeStationToleranceDialog(ApplicationC& /*station*/) { return nullptr; }

    DUNV_PROVIDER_SLOT(SetupServicesIC)
};
