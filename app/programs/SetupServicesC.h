#pragma once
#include "app/framework/SetupServicesIC.h"

// The set-up applications built in so far, in the slot the program set-up
// panel starts them through: set orientation. The job selection, set
// station and the tolerance settings are not built in yet: they create
// nothing, and the panel shows its "not available" box.
class SetupServicesC : public SetupServicesIC
{
public:
    // Installs the provider unless another one is installed.
    static void installIfEmpty();
    static void destroyInstance();

    // The panel's set-up flag is accepted; the program makes no use of it.
    ApplicationC* createSetOrientationAppl(std::uint8_t programCode, bool setup) override;

private:
    static SetupServicesC* s_instance;
};
