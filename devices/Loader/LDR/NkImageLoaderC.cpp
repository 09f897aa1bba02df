#include "devices/Loader/LDR/NkImageLoaderC.h"

#include "devices/SystemUtility/FlashDiskC.h"
#include "platform/DebugOutput.h"
#include "platform/FileC.h"
#include "platform/Text.h"

#define NK_TRACE(...) plat::debugOutput("devices/Loader/LDR/NkImageLoaderC.cpp", "LDR", __VA_ARGS__)

short NkImageLoaderC::startLoader(const uint8_t*& cursor, const uint8_t* end)
{
    short rc = SubLoaderC::startLoader(cursor, end);
    if (rc != LDR::RC_OK)
        return rc;
    if (installedEqual(0))
    {
        NK_TRACE("Loader WinCE FW Subloader exited because same version is already loaded!");
        return LDR::RC_LOADED;
    }
    const uint32_t length = m_CommonPhyHdr.ulBodyLength;
    // Only whole chunks make an image: a remainder would be dropped and a cut
    // image installed under a new version, so it is refused before erasing.
    if (length == 0 || length % CHUNK != 0)
    {
        NK_TRACE("Image length %u is not a whole number of chunks\r\n", unsigned(length));
        return LDR::RC_NA;
    }
    plat::FileC file;
    if (m_file.size() > 256 ||
        file.open(plat::ansiToWide(m_file), plat::FileAccessT::Read, plat::FileCreateT::OpenExisting) != plat::Rc::Ok)
    {
        NK_TRACE("Could not open file from usb.\r\n");
        return LDR::RC_QUERY_FAILED;
    }
    if (file.seek(m_CommonPhyHdr.ulBodyOffset, plat::FileSeekT::Begin) != plat::Rc::Ok)
    {
        NK_TRACE("Move file point failed. \r\n");
        return LDR::RC_QUERY_FAILED;
    }
    FlashDiskC* flash = FlashDiskC::getInstance();
    // The blocks the chunks will land in, unusable ones passed over as the
    // writes will pass them. Writing over flash that would not erase installs
    // garbage, so an erase refused ends the load before any write.
    uint32_t next = IMAGE_OFFSET;
    for (uint32_t k = 0; k < length / CHUNK; ++k)
    {
        next += CHUNK * flash->countBadBlocks(next, CHUNK);
        if (!flash->eraseRegion(CHUNK, next))
        {
            NK_TRACE("Erase space false \r\n");
            return LDR::RC_NA;
        }
        next += CHUNK;
    }
    std::vector<uint8_t> chunk(CHUNK);
    uint32_t at = 0;
    for (uint32_t k = 0; k < length / CHUNK && rc == LDR::RC_OK; ++k)
    {
        size_t got = 0;
        if (file.read(chunk.data(), CHUNK, got) != plat::Rc::Ok || got != CHUNK)
            return LDR::RC_FATAL;
        uint32_t skipped = 0;
        rc = flash->writeBlockWithReadBack(chunk.data(), CHUNK, IMAGE_OFFSET + at, skipped);
        at += CHUNK * (1 + skipped);
    }
    if (rc != LDR::RC_OK)
    {
        NK_TRACE("Write fail, do not renew version \r\n");
        return LDR::RC_NA;
    }
    return recordVersion(0);
}
