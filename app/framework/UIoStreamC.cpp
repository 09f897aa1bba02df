/*
 * Appends numbers to a string stream byte by byte, in the order the mode selects.
 */
#include "app/framework/UIoStreamC.h"

namespace {
void putBytes(std::ostream& out, std::uint32_t value, int count, bool bigEndian)
{
    char bytes[4];
    for (int i = 0; i < count; ++i) {
        // For 0x1234 in two bytes, big-endian shifts by 8 then 0 and writes 12 34; little-endian
        // shifts by 0 then 8 and writes 34 12.
        const int shift = bigEndian ? 8 * (count - 1 - i) : 8 * i;
        bytes[i] = static_cast<char>((value >> shift) & 0xFF);
    }
    out.write(bytes, count);
}
} // namespace

int UIoStreamC::writeU8(std::uint8_t value)
{
    putBytes(*this, value, 1, true);
    return good() ? 1 : 0;
}

int UIoStreamC::writeU16(std::uint16_t value)
{
    // Any mode other than little-endian writes big-endian, the resource order.
    putBytes(*this, value, 2, m_mode != MODE_LITTLE_ENDIAN);
    return good() ? 1 : 0;
}

int UIoStreamC::writeU32(std::uint32_t value)
{
    putBytes(*this, value, 4, m_mode != MODE_LITTLE_ENDIAN);
    return good() ? 1 : 0;
}
