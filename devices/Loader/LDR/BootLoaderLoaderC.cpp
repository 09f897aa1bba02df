/*
 * Writes a boot loader image to flash. The base start runs first, a version already installed ends
 * the load, and the new version is recorded only after every chunk was written.
 */
#include "devices/Loader/LDR/BootLoaderLoaderC.h"

#include "devices/SystemUtility/FlashDiskC.h"
#include "platform/DebugOutput.h"

#include <algorithm>

namespace
{
// Both the chunk size and the disk offset where the image starts.
constexpr uint32_t BOOT_DISK_CHUNK = 0x80000;
constexpr uint32_t BOOT_DATA_FLASH_CHUNK = 4096;
} // namespace

short BootLoaderLoaderC::startLoader(const uint8_t*& cursor, const uint8_t* end)
{
    short rc = SubLoaderC::startLoader(cursor, end);
    if (rc != LDR::RC_OK)
        return rc;
    const short slot = m_variant == 1 ? 2 : 3;
    if (installedEqual(slot))
    {
        plat::debugOutput("devices/Loader/LDR/BootLoaderLoaderC.cpp", "LDR",
                          "Loader bootloader exited because same version is already loaded!");
        return LDR::RC_LOADED;
    }
    std::vector<uint8_t> body;
    rc = readBody(body, 4);
    if (rc != LDR::RC_OK)
        return rc;
    FlashDiskC* flash = FlashDiskC::getInstance();
    const uint32_t chunk = m_variant == 1 ? BOOT_DISK_CHUNK : BOOT_DATA_FLASH_CHUNK;
    // A failed chunk ends the loop. With variant 1, a body of 0x90000 bytes goes out as 0x80000
    // bytes at 0x80000 and 0x10000 bytes at 0x100000.
    for (uint32_t at = 0; at < body.size() && rc == LDR::RC_OK; at += chunk)
    {
        const uint32_t length = std::min<uint32_t>(chunk, uint32_t(body.size()) - at);
        rc = m_variant == 1 ? flash->writeRegion(body.data() + at, length, BOOT_DISK_CHUNK + at)
                            : flash->access(FlashDiskC::MODE_WRITE, at, length, body.data() + at);
    }
    if (rc != LDR::RC_OK)
        return rc;
    return recordVersion(slot);
}
