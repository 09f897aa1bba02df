#include "app/storage/FSOStrStreamC.h"

#include <cstring>

FSOStrStreamC& FSOStrStreamC::put(uint8_t byte)
{
    return write(&byte, 1);
}

FSOStrStreamC& FSOStrStreamC::write(const void* bytes, size_t n)
{
    if (m_failed)
        return *this;
    if (n > m_capacity - m_length)
    {
        m_failed = true;
        return *this;
    }
    if (n > 0)
        std::memcpy(m_buffer + m_length, bytes, n);
    m_length += n;
    return *this;
}

FSOStrStreamC& FSOStrStreamC::writeText(const char* text)
{
    const size_t n = text != nullptr ? std::strlen(text) : 0;
    if (m_failed || n + 1 > m_capacity - m_length)
    {
        m_failed = true;
        return *this;
    }
    write(text, n);
    return put(0);
}

FSOStrStreamC& FSOStrStreamC::writeLE(uint64_t value, unsigned width)
{
    uint8_t bytes[8];
    for (unsigned i = 0; i < width; ++i)
        bytes[i] = static_cast<uint8_t>(value >> (8 * i));
    return write(bytes, width);
}

FSOStrStreamC& FSOStrStreamC::writeInt16(int16_t value)
{
    return writeLE(static_cast<uint16_t>(value), 2);
}

FSOStrStreamC& FSOStrStreamC::writeUInt16(uint16_t value)
{
    return writeLE(value, 2);
}

FSOStrStreamC& FSOStrStreamC::writeInt32(int32_t value)
{
    return writeLE(static_cast<uint32_t>(value), 4);
}

FSOStrStreamC& FSOStrStreamC::writeUInt32(uint32_t value)
{
    return writeLE(value, 4);
}

FSOStrStreamC& FSOStrStreamC::writeDouble(double value)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return writeLE(bits, 8);
}
