#include "app/storage/FSIStrStreamC.h"

#include <algorithm>
#include <cstring>

FSIStrStreamC& FSIStrStreamC::readText(char* buffer, size_t capacity)
{
    if (buffer == nullptr || capacity == 0)
    {
        fail();
        return *this;
    }
    buffer[0] = '\0';
    const size_t available = static_cast<size_t>(m_end - m_at);
    if (available == 0)
    {
        fail();
        return *this;
    }
    // To the byte 0, the buffer's room or the data's end, whichever is first
    // (a point id's few characters: a plain loop beats a search and a copy).
    const size_t most = std::min(capacity - 1, available);
    const uint8_t* from = m_at;
    size_t count = 0;
    for (; count < most && from[count] != 0; ++count)
        buffer[count] = static_cast<char>(from[count]);
    buffer[count] = '\0';
    m_at += count;
    uint8_t terminator = 0;
    return get(terminator);
}

FSIStrStreamC& FSIStrStreamC::readTerminatedText(char* buffer, size_t capacity)
{
    if (buffer == nullptr || capacity == 0)
    {
        fail();
        return *this;
    }
    buffer[0] = '\0';
    if (m_failed)
        return *this;
    const size_t available = static_cast<size_t>(m_end - m_at);
    size_t count = 0;
    while (count < capacity && count < available && m_at[count] != 0)
        ++count;
    if (count == capacity || count >= available)
    {
        fail();
        return *this;
    }
    for (size_t i = 0; i < count; ++i)
        buffer[i] = static_cast<char>(m_at[i]);
    buffer[count] = '\0';
    m_at += count + 1;
    return *this;
}
