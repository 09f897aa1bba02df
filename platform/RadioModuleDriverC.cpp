#include "platform/RadioModuleDriverC.h"

namespace plat
{

RadioModuleDriverC& RadioModuleDriverC::instance()
{
    static RadioModuleDriverC* s_driver = new RadioModuleDriverC;
    return *s_driver;
}

bool RadioModuleDriverC::handle(uint32_t, const void*, size_t, void*, size_t, uint32_t&)
{
    return false;
}

void RadioModuleDriverC::resetState() {}

} // namespace plat
