#include "app/programs/SetupServicesC.h"

#include "app/programs/station/SetOrientationApplC.h"

SetupServicesC* SetupServicesC::s_instance = nullptr;

void SetupServicesC::installIfEmpty()
{
    if (SetupServicesIC::instance() != nullptr)
        return;
    if (s_instance == nullptr)
        s_instance = new SetupServicesC();
    SetupServicesIC::install(s_instance);
}

void SetupServicesC::destroyInstance()
{
    if (s_instance == nullptr)
        return;
    if (SetupServicesIC::instance() == s_instance)
        SetupServicesIC::install(nullptr);
    delete s_instance;
    s_instance = nullptr;
}

ApplicationC* SetupServicesC::createSetOrientationAppl(std::uint8_t programCode, bool /*setup*/)
{
    return new SetOrientationApplC(programCode);
}
