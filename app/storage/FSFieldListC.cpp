#include "app/storage/FSFieldListC.h"

#include <cstring>

FSFieldListC& FSFieldListC::text(char (&value)[FS_TEXT_CAPACITY])
{
    if (m_in != nullptr)
    {
        FSFieldReaderC(*m_in).text(value);
    }
    else
    {
        // Some records are filled field by field by their programs: a buffer
        // without its terminator is written as its 16 characters.
        const uint8_t end = 0;
        m_out->write(value, strnlen(value, FS_TEXT_MAX)).write(&end, 1);
    }
    return *this;
}

FSFieldListC& FSFieldListC::flagOne(bool& value)
{
    uint8_t b = value ? 1 : 0;
    byte(b);
    if (m_in != nullptr && m_in->isGood())
        value = b == 1;
    return *this;
}

FSFieldListC& FSFieldListC::switchByte(uint8_t& value)
{
    byte(value);
    if (m_in != nullptr && m_in->isGood() && value != 0)
        value = 1;
    return *this;
}

FSFieldListC& FSFieldListC::lowByte(int32_t& value)
{
    uint8_t b = static_cast<uint8_t>(value & 0xFF);
    byte(b);
    if (m_in != nullptr && m_in->isGood())
        value = b;
    return *this;
}

FSFieldListC& FSFieldListC::lowByte(int16_t& value)
{
    uint8_t b = static_cast<uint8_t>(value & 0xFF);
    byte(b);
    if (m_in != nullptr && m_in->isGood())
        value = b;
    return *this;
}
