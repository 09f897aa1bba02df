#pragma once
#include <cstdint>

#include "devices/interface/ProviderSlot.h"

class ApplicationC;
class DialogAdgC;

// What the program set-up panel reaches in subsystems that are not built in
// yet: the job selection, set station, set orientation and tolerance
// applications, the free-station tolerance dialog, and the writers of the
// set-up records (station and orientation into the current job). Every
// creator answers none and every writer failure without a provider; the
// panel shows the "not available" box for an application it cannot start.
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
    // The station record of the current values for the program (sub-id 0,
    // record flag 0); true when written.
    virtual bool recordStationForProgram(std::uint8_t /*programCode*/, std::uint8_t /*subId*/, bool /*recordFlag*/)
    {
        return false;
    }
    // The orientation record when the job's newest one does not match.
    virtual bool recordOrientationIfNeeded(std::uint8_t /*programCode*/, std::uint8_t /*subId*/, bool /*recordFlag*/)
    {
        return false;
    }

    DUNV_PROVIDER_SLOT(SetupServicesIC)
};
