/*
 * Walks a borrowed byte range with a begin, an end and a current pointer. Reads and skips are cut
 * to what remaining() reports, which keeps the current place inside the range, and putBack is the
 * one way backwards. The bytes must outlive the buffer.
 */
#include "app/framework/UIStreamBufC.h"

#include <cstring>

UIStreamBufC::UIStreamBufC(const std::uint8_t* begin, std::uint32_t length)
    : m_begin(begin), m_end(begin != nullptr ? begin + length : nullptr), m_current(begin)
{
}

bool UIStreamBufC::isValid() const
{
    return m_begin != nullptr && m_end != nullptr && m_current != nullptr && m_begin <= m_current &&
           m_current <= m_end;
}

int UIStreamBufC::onPutBackFailure()
{
    return -1;
}

int UIStreamBufC::getPosition() const
{
    return m_current == nullptr ? 0 : static_cast<int>(m_current - m_begin);
}

std::uint32_t UIStreamBufC::remaining() const
{
    return m_current == nullptr ? 0 : static_cast<std::uint32_t>(m_end - m_current);
}

int UIStreamBufC::getByte()
{
    if (remaining() == 0)
        return -1;
    // The sign extension turns 0x80 into -128 and 0xFF into -1, the same answer as at the end;
    // calling remaining() beforehand tells the two apart.
    return static_cast<std::int8_t>(*m_current++);
}

int UIStreamBufC::peekByte() const
{
    if (remaining() == 0)
        return -1;
    return static_cast<std::int8_t>(*m_current);
}

std::uint32_t UIStreamBufC::read(std::uint8_t* destination, std::uint32_t n)
{
    const std::uint32_t left = remaining();
    const std::uint32_t count = n < left ? n : left;
    // A null destination still advances, so the read then acts as a skip.
    if (count != 0 && destination != nullptr)
        std::memcpy(destination, m_current, count);
    if (count != 0)
        m_current += count;
    return count;
}

std::uint32_t UIStreamBufC::skip(std::uint32_t n)
{
    const std::uint32_t left = remaining();
    const std::uint32_t count = n < left ? n : left;
    if (count != 0)
        m_current += count;
    return count;
}

int UIStreamBufC::putBack(int byte)
{
    // Both sides are narrowed to signed 8 bits, so 200 and -56 both match the byte 0xC8. A
    // mismatch leaves the position alone.
    if (m_current != nullptr && m_current > m_begin &&
        static_cast<std::int8_t>(m_current[-1]) == static_cast<std::int8_t>(byte)) {
        --m_current;
        return static_cast<std::int8_t>(*m_current);
    }
    return onPutBackFailure();
}
