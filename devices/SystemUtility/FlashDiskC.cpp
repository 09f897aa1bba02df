#include "devices/SystemUtility/FlashDiskC.h"

#include "devices/SystemUtility/SystemUtilityC.h"

#include <cstring>
#include <mutex>

FlashDiskC* FlashDiskC::getInstance()
{
    static std::once_flag s_once;
    static FlashDiskC* s_instance = nullptr;
    std::call_once(s_once, [] { s_instance = new FlashDiskC(); });
    return s_instance;
}

FlashDiskC::FlashDiskC()
{
    // A device that does not open leaves its handle closed; requests on it fail.
    m_disk.open(u"DSK1:");
    m_dataFlash.open(plat::DataFlashDriverC::DEVICE_NAME);
}

bool FlashDiskC::readRaw(uint32_t offset, uint32_t length, uint8_t* buffer)
{
    plat::DataFlashRequestT request{offset, length, buffer};
    uint32_t got = 0;
    return m_dataFlash.deviceIoControl(plat::DataFlashDriverC::IOCTL_READ, nullptr, 0, &request, sizeof request,
                                       &got) &&
           got == length;
}

short FlashDiskC::access(int mode, uint32_t offset, uint32_t length, uint8_t* buffer)
{
    if (mode != MODE_READ && mode != MODE_WRITE)
        return RC_OK;
    if (buffer == nullptr && length != 0)
        return RC_REFUSED;
    if (mode == MODE_READ)
        return readRaw(offset, length, buffer) ? RC_OK : RC_REFUSED;

    plat::DataFlashRequestT erase{offset, ERASE_BLOCK, nullptr};
    uint32_t done = 0;
    if (!m_dataFlash.deviceIoControl(plat::DataFlashDriverC::IOCTL_ERASE, &erase, sizeof erase, nullptr, 0, &done))
        return RC_REFUSED;
    unsigned crc = 0;
    SystemUtilityC::crc32(buffer, length, crc);
    plat::DataFlashRequestT write{offset, length, buffer};
    if (!m_dataFlash.deviceIoControl(plat::DataFlashDriverC::IOCTL_WRITE, &write, sizeof write, nullptr, 0, &done))
        return RC_REFUSED;
    std::memset(buffer, 0, length);
    if (!readRaw(offset, length, buffer))
        return RC_REFUSED;
    return SystemUtilityC::checkCrc32(crc, buffer, length) ? RC_OK : RC_NOT_VERIFIED;
}
