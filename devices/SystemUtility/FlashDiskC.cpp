#include "devices/SystemUtility/FlashDiskC.h"

#include "devices/SystemUtility/SystemUtilityC.h"
#include "platform/DebugOutput.h"
#include "platform/FileSystem.h"
#include "platform/FlashDiskDriverC.h"

#include <cstring>
#include <mutex>

namespace
{
const char* const FLASHDISK_SOURCE = "devices/SystemUtility/FlashDiskC.cpp";
const char* const FLASHDISK_CATEGORY = "FlashDiskC";

void flashTrace(const char* text)
{
    plat::debugOutput(FLASHDISK_SOURCE, FLASHDISK_CATEGORY, "%s", text);
}

bool flashAligned(const void* data, uint32_t length)
{
    return reinterpret_cast<uintptr_t>(data) % 4 == 0 && length % 4 == 0;
}
} // namespace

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

FlashDiskC::~FlashDiskC() = default;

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

bool FlashDiskC::eraseRegion(uint32_t length, uint32_t start)
{
    const uint32_t range[2] = {start, length};
    return m_disk.deviceIoControl(plat::FlashDiskDriverC::IOCTL_DISK_ERASE, range, sizeof range, nullptr, 0);
}

short FlashDiskC::writeRegion(const uint8_t* data, uint32_t length, uint32_t offset)
{
    if (data == nullptr || length == 0)
        return RC_FLASH_FAILED;
    if (!flashAligned(data, length))
    {
        flashTrace("ReadFile Failed!\r\n");
        return RC_FLASH_FAILED;
    }
    // Erase failures show in the write that follows.
    const uint32_t block = offset - offset % DISK_BLOCK;
    eraseRegion(DISK_BLOCK, block);
    if (offset != block)
        eraseRegion(DISK_BLOCK, block + DISK_BLOCK);
    plat::FlashDiskRequestT request{plat::FlashDiskDriverC::WRITE_WORD_REGION, offset, length,
                                    const_cast<uint8_t*>(data)};
    uint32_t written = 0;
    if (!m_disk.deviceIoControl(plat::FlashDiskDriverC::IOCTL_WRITE, &request, sizeof request, nullptr, 0, &written))
    {
        flashTrace("Write file Failed!\r\n");
        return RC_FLASH_FAILED;
    }
    return RC_OK;
}

uint32_t FlashDiskC::scanBadBlocks(uint32_t offset, uint32_t size, bool& usable)
{
    usable = false;
    if (size == 0)
        return 0;
    uint32_t count = 0;
    // The query alone has no end: the disk's last block bounds the scan.
    const uint64_t blocks = uint64_t(DISK_BLOCK) * DISK_BLOCKS / size;
    for (uint32_t index = offset / size; index < blocks; ++index)
    {
        uint32_t answer = 0;
        uint32_t got = 0;
        if (!m_disk.deviceIoControl(plat::FlashDiskDriverC::IOCTL_BLOCK_STATUS, &index, sizeof index, &answer,
                                    sizeof answer, &got) ||
            got != sizeof answer)
            return count;
        if (answer != 0)
        {
            usable = true;
            return count;
        }
        flashTrace("block check\r\n");
        ++count;
    }
    return count;
}

uint32_t FlashDiskC::countBadBlocks(uint32_t offset, uint32_t size)
{
    bool usable = false;
    return scanBadBlocks(offset, size, usable);
}

short FlashDiskC::writeBlockWithReadBack(uint8_t* data, uint32_t length, uint32_t offset, uint32_t& skipped)
{
    skipped = 0;
    if (data == nullptr || length == 0)
    {
        flashTrace("Write enterance pointer null \r\n");
        return RC_FLASH_FAILED;
    }
    if (!flashAligned(data, length))
    {
        flashTrace("Check point failed. \r\n");
        return RC_FLASH_FAILED;
    }
    unsigned crc = 0;
    SystemUtilityC::crc32(data, length, crc);
    bool usable = false;
    skipped = scanBadBlocks(offset, length, usable);
    if (!usable)
    {
        flashTrace("no usable block left\r\n");
        return RC_FLASH_FAILED;
    }
    const uint64_t target = uint64_t(offset) + uint64_t(skipped) * length;
    plat::FlashDiskRequestT request{plat::FlashDiskDriverC::WRITE_WORD_BLOCK, uint32_t(target), length, data};
    uint32_t done = 0;
    if (target > UINT32_MAX ||
        !m_disk.deviceIoControl(plat::FlashDiskDriverC::IOCTL_WRITE, &request, sizeof request, nullptr, 0, &done))
    {
        flashTrace("write a block failed. Crc Check Failed !!!    \r\n");
        return RC_FLASH_FAILED;
    }
    std::memset(data, 0, length);
    plat::FlashDiskRequestT readBack{0, uint32_t(target), length, data};
    if (!m_disk.deviceIoControl(plat::FlashDiskDriverC::IOCTL_READ, nullptr, 0, &readBack, sizeof readBack, &done) ||
        !SystemUtilityC::checkCrc32(crc, data, length))
    {
        flashTrace("Crc check failed.\r\n");
        return RC_FLASH_FAILED;
    }
    return RC_OK;
}

bool FlashDiskC::releaseSource()
{
    m_buffer.clear();
    m_buffer.shrink_to_fit();
    if (m_source.isOpen())
        m_source.close();
    const bool deleted = !m_sourceName.empty() && plat::deleteFile(m_sourceName) == plat::Rc::Ok;
    m_checksum = 0;
    return deleted;
}
