/*
 * Decodes big-endian numbers from a UIStreamBufC, which does the bounds checks and holds the
 * position. The reads also set m_good, which tells a caller how the last one went.
 */
#include "app/framework/UIiStreamC.h"

UIiStreamC::UIiStreamC(const std::uint8_t* data, std::uint32_t length) : m_buf(data, length), m_good(-1)
{
}

bool UIiStreamC::isValid() const
{
    return m_buf.isValid();
}

int UIiStreamC::readByte()
{
    const int byte = m_buf.getByte();
    m_good = byte == -1 ? 0 : 1;
    return byte;
}

int UIiStreamC::peekByte()
{
    m_good = 0;
    return m_buf.peekByte();
}

bool UIiStreamC::readU16(std::uint16_t& value)
{
    std::uint8_t bytes[2] = {0, 0};
    const std::uint32_t taken = m_buf.read(bytes, 2);
    // With one byte left, that byte is consumed, good becomes 1 and value keeps its old contents.
    m_good = static_cast<int>(taken);
    if (taken != 2)
        return false;
    // The bytes 0x12 0x34 give 0x1234.
    value = static_cast<std::uint16_t>((bytes[0] << 8) | bytes[1]);
    return true;
}

bool UIiStreamC::readU32(std::uint32_t& value)
{
    std::uint8_t bytes[4] = {0, 0, 0, 0};
    const std::uint32_t taken = m_buf.read(bytes, 4);
    m_good = static_cast<int>(taken);
    if (taken != 4)
        return false;
    value = (static_cast<std::uint32_t>(bytes[0]) << 24) | (static_cast<std::uint32_t>(bytes[1]) << 16) |
            (static_cast<std::uint32_t>(bytes[2]) << 8) | bytes[3];
    return true;
}

int UIiStreamC::peekU16() const
{
    if (m_buf.remaining() < 2)
        return -1;
    const std::uint8_t* p = m_buf.getCurrent();
    // 0x00 0xFF answers -1 although both bytes are there, while 0x80 0x00 gives -32768.
    if (p[0] == 0xFF || p[1] == 0xFF)
        return -1;
    return static_cast<std::int16_t>((p[0] << 8) | p[1]);
}
