#include "platform/FlashDiskDriverC.h"

namespace plat
{

FlashDiskDriverC& FlashDiskDriverC::instance()
{
    static FlashDiskDriverC* s_driver = new FlashDiskDriverC;
    return *s_driver;
}

int FlashDiskDriverC::eraseCount() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_erases;
}

bool FlashDiskDriverC::handle(uint32_t code, const void*, size_t, void*, size_t, uint32_t&)
{
    if (code != IOCTL_DISK_ERASE)
        return false;
    ++m_erases;
    return true;
}

} // namespace plat
