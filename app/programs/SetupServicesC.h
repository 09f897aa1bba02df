#pragma once
#include "app/framework/SetupServicesIC.h"

// The set-up applications built in so far, in the slot the program set-up
// panel starts them through: set station, set orientation and the
// tolerance settings (the traverse ones only with the traverse's tolerance
// sets installed), and the job search.
class SetupServicesC : public SetupServicesIC
{
public:
    // Installs the provider unless another one is installed.
    static void installIfEmpty();
    static void destroyInstance();

    // The panel's set-up flag is accepted; the program makes no use of it.
    ApplicationC* createSetOrientationAppl(std::uint8_t programCode, bool setup) override;

    ApplicationC* createJobSelectionAppl(std::uint8_t programCode) override;

    // Set station and the tolerance settings.
    ApplicationC* createSetStationAppl(std::uint8_t programCode) override;
    ApplicationC* createToleranceAppl(std::uint8_t programCode) override;
    DialogAdgC* createFreeStationToleranceDialog(ApplicationC& station) override;

private:
    static SetupServicesC* s_instance;
};
