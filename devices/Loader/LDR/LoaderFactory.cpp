#include "devices/Loader/LDR/LoaderFactory.h"

#include "devices/Loader/LDR/LoaderIC.h"
#include "platform/DebugOutput.h"

short LoaderFactory::createLoader(uint16_t type, LoaderIC*& loader)
{
    plat::debugOutput("devices/Loader/LDR/LoaderFactory.cpp", "LDR", "Loader factory physical object type: %d", type);
    // No object type has a loader of its own yet.
    loader = nullptr;
    return LDR::RC_NO_LOADER;
}

void LoaderFactory::destroyLoader(LoaderIC*& loader)
{
    delete loader;
    loader = nullptr;
}
