#include "app/storage/FSIStrStreamC.h"

#include <cstring>

FSIStrStreamC& FSIStrStreamC::get(uint8_t& byte)
{
    return read(&byte, 1);
}

FSIStrStreamC& FSIStrStreamC::read(void* bytes, size_t n)
{
    if (m_failed || n > m_length - m_position)
    {
        m_failed = true;
        return *this;
    }
    if (n > 0)
        std::memcpy(bytes, m_data + m_position, n);
    m_position += n;
    return *this;
}

FSIStrStreamC& FSIStrStreamC::readText(char* buffer, size_t capacity)
{
    if (buffer == nullptr || capacity == 0)
    {
        m_failed = true;
        return *this;
    }
    buffer[0] = '\0';
    if (m_failed || m_position >= m_length)
    {
        m_failed = true;
        return *this;
    }
    size_t count = 0;
    while (count + 1 < capacity && m_position < m_length && m_data[m_position] != 0)
        buffer[count++] = static_cast<char>(m_data[m_position++]);
    buffer[count] = '\0';
    uint8_t terminator = 0;
    return get(terminator);
}

FSIStrStreamC& FSIStrStreamC::readTerminatedText(char* buffer, size_t capacity)
{
    if (buffer == nullptr || capacity == 0)
    {
        m_failed = true;
        return *this;
    }
    buffer[0] = '\0';
    if (m_failed)
        return *this;
    size_t count = 0;
    while (count < capacity && m_position + count < m_length && m_data[m_position + count] != 0)
        ++count;
    if (count == capacity || m_position + count >= m_length)
    {
        m_failed = true;
        return *this;
    }
    for (size_t i = 0; i < count; ++i)
        buffer[i] = static_cast<char>(m_data[m_position + i]);
    buffer[count] = '\0';
    m_position += count + 1;
    return *this;
}

bool FSIStrStreamC::readLE(uint64_t& value, unsigned width)
{
    uint8_t bytes[8] = {};
    read(bytes, width);
    if (m_failed)
        return false;
    value = 0;
    for (unsigned i = 0; i < width; ++i)
        value |= static_cast<uint64_t>(bytes[i]) << (8 * i);
    return true;
}

FSIStrStreamC& FSIStrStreamC::readInt16(int16_t& value)
{
    uint64_t v = 0;
    if (readLE(v, 2))
        value = static_cast<int16_t>(static_cast<uint16_t>(v));
    return *this;
}

FSIStrStreamC& FSIStrStreamC::readUInt16(uint16_t& value)
{
    uint64_t v = 0;
    if (readLE(v, 2))
        value = static_cast<uint16_t>(v);
    return *this;
}

FSIStrStreamC& FSIStrStreamC::readInt32(int32_t& value)
{
    uint64_t v = 0;
    if (readLE(v, 4))
        value = static_cast<int32_t>(static_cast<uint32_t>(v));
    return *this;
}

FSIStrStreamC& FSIStrStreamC::readUInt32(uint32_t& value)
{
    uint64_t v = 0;
    if (readLE(v, 4))
        value = static_cast<uint32_t>(v);
    return *this;
}

FSIStrStreamC& FSIStrStreamC::readDouble(double& value)
{
    uint64_t v = 0;
    if (readLE(v, 8))
        std::memcpy(&value, &v, sizeof value);
    return *this;
}
