/*
 * Computes a CRC-32 with a 256-entry table built at compile time, so each data byte costs one
 * lookup instead of eight shift steps.
 */
#include "devices/SPLMgr/PoolCrc.h"

#include <array>

namespace
{
constexpr std::array<uint32_t, 256> makeTable()
{
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i)
    {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}
constexpr std::array<uint32_t, 256> g_table = makeTable();
} // namespace

uint32_t poolCrc32(const void* data, size_t length)
{
    const uint8_t* p = static_cast<const uint8_t*>(data);
    uint32_t crc = 0xFFFFFFFFu;
    // Length 0 skips the loop and gives the complement of 0xFFFFFFFF, which is 0.
    for (size_t i = 0; i < length; ++i)
        crc = g_table[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}
