/*
 * Erases the flash disk with a single control call that passes no buffers, and turns a refusal
 * into a trace and an error code.
 */
#include "devices/Loader/FWRefresherC.h"

#include "devices/SystemUtility/FlashDiskC.h"
#include "platform/DebugOutput.h"
#include "platform/FlashDiskDriverC.h"

#include <mutex>

FWRefresherC* FWRefresherC::getInstance()
{
    static std::once_flag s_once;
    static FWRefresherC* s_instance = nullptr;
    std::call_once(s_once, [] { s_instance = new FWRefresherC(); });
    // Checked on every call, not just the first: an empty slot is filled again, while another
    // implementation already installed stays.
    if (FWRefresherIC::instance() == nullptr)
        FWRefresherIC::install(s_instance);
    return s_instance;
}

short FWRefresherC::erase(FlashDiskC& flash)
{
    if (!flash.disk().deviceIoControl(plat::FlashDiskDriverC::IOCTL_DISK_ERASE, nullptr, 0, nullptr, 0))
    {
        plat::debugOutput("devices/Loader/FWRefresherC.cpp", "FWRefresherC",
                          "FWRefresherC::erase IOCTL_DISK_DEV_ERASE Failed!\r\n");
        return RC_ERASE_FAILED;
    }
    return 0;
}
