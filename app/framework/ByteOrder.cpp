/*
 * Converts between numbers and big-endian bytes by shifting, with fixed widths and a variable one
 * of up to four bytes.
 */
#include "app/framework/ByteOrder.h"

void writeU16BE(std::uint8_t* p, std::uint32_t value)
{
    p[0] = static_cast<std::uint8_t>(value >> 8);
    p[1] = static_cast<std::uint8_t>(value);
}

std::uint16_t readU16BE(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>((p[0] << 8) | p[1]);
}

void writeU32BE(std::uint8_t* p, std::uint32_t value)
{
    p[0] = static_cast<std::uint8_t>(value >> 24);
    p[1] = static_cast<std::uint8_t>(value >> 16);
    p[2] = static_cast<std::uint8_t>(value >> 8);
    p[3] = static_cast<std::uint8_t>(value);
}

std::uint32_t readU32BE(const std::uint8_t* p)
{
    // The casts come before the shifts because a byte promotes to signed int, where 0x80 << 24
    // does not fit.
    return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
           (static_cast<std::uint32_t>(p[2]) << 8) | static_cast<std::uint32_t>(p[3]);
}

void writeUIntBE(std::uint8_t* p, std::uint32_t value, unsigned n)
{
    if (n > 4)
        n = 4;
    // With n = 3, value 0x00012345 is shifted by 16, 8 and 0 and gives 01 23 45.
    for (unsigned i = 0; i < n; ++i)
        p[i] = static_cast<std::uint8_t>(value >> (8 * (n - 1 - i)));
}

std::uint32_t readUIntBE(const std::uint8_t* p, unsigned n)
{
    if (n > 4)
        n = 4;
    std::uint32_t value = 0;
    for (unsigned i = 0; i < n; ++i)
        value = (value << 8) | p[i];
    return value;
}
