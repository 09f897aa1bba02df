#include "app/storage/FSIStrStreamC.h"

#include <cstring>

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

