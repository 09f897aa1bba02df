/*
 * Stages the image in the data flash in a fixed order: body, then the descriptor block that
 * describes it, then the version record. A failure at one step returns before the next.
 */
#include "devices/Loader/LDR/SmmImageLoaderC.h"

#include "devices/SystemUtility/FlashDiskC.h"
#include "devices/SystemUtility/SystemUtilityC.h"

#include "devices/SPLMgr/PoolCrc.h"

#include <algorithm>

short SmmImageLoaderC::startLoader(const uint8_t*& cursor, const uint8_t* end)
{
    short rc = SubLoaderC::startLoader(cursor, end);
    if (rc != LDR::RC_OK)
        return rc;
    std::vector<uint8_t> body;
    // Padded to a multiple of 4 with 0xFF: a body of 10 bytes is written as 12.
    rc = readBody(body, 4);
    if (rc != LDR::RC_OK)
        return rc;
    const uint32_t length = m_CommonPhyHdr.ulBodyLength;
    unsigned bodyCrc = 0;
    // Taken over the stored length, without the padding; the descriptor carries that same length.
    SystemUtilityC::crc32(body.data(), length, bodyCrc);
    FlashDiskC* flash = FlashDiskC::getInstance();
    for (uint32_t at = 0; at < body.size() && rc == LDR::RC_OK; at += FlashDiskC::ERASE_BLOCK)
    {
        const uint32_t n = std::min<uint32_t>(FlashDiskC::ERASE_BLOCK, uint32_t(body.size()) - at);
        rc = flash->access(FlashDiskC::MODE_WRITE, BODY_OFFSET + at, n, body.data() + at);
    }
    if (rc != LDR::RC_OK)
        return rc;
    std::vector<uint8_t> descriptor(FlashDiskC::ERASE_BLOCK, 0);
    putLe32(&descriptor[0], DESCRIPTOR_MAGIC);
    putLe32(&descriptor[4], bodyCrc);
    putLe32(&descriptor[8], length);
    putLe32(&descriptor[12], LOAD_ADDRESS);
    unsigned blockCrc = 0;
    // Covers the first 4092 bytes and is stored right behind them, so the sum does not include
    // itself.
    SystemUtilityC::crc32(descriptor.data(), 4092, blockCrc);
    putLe32(&descriptor[4092], blockCrc);
    rc = flash->access(FlashDiskC::MODE_WRITE, DESCRIPTOR_OFFSET, FlashDiskC::ERASE_BLOCK, descriptor.data());
    if (rc != LDR::RC_OK)
        return rc;
    // Reached after both writes succeed, so a failed write leaves the recorded version alone.
    return recordVersion(11);
}
