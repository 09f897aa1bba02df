#include "platform/FlashDiskDriverC.h"

namespace plat
{

FlashDiskDriverC& FlashDiskDriverC::instance()
{
    static FlashDiskDriverC* s_driver = new FlashDiskDriverC;
    return *s_driver;
}

bool FlashDiskDriverC::handle(uint32_t, const void*, size_t, void*, size_t, uint32_t&)
{
    return false;
}

} // namespace plat
