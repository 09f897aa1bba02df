#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

// Binary input of a record blob. A read that finds fewer bytes than asked
// fails the stream; so does a text whose terminator is missing.
class FSIStrStreamC
{
public:
    FSIStrStreamC(const uint8_t* data, size_t length) : m_at(data), m_end(data + length), m_dataEnd(data + length) {}

    FSIStrStreamC& get(uint8_t& byte) { return read(&byte, 1); }
    FSIStrStreamC& read(void* bytes, size_t n)
    {
        // A failed stream's end is where it failed: one comparison tells both.
        if (n > static_cast<size_t>(m_end - m_at))
        {
            fail();
            return *this;
        }
        if (n > 0)
            std::memcpy(bytes, m_at, n);
        m_at += n;
        return *this;
    }
    // Reads up to capacity - 1 characters or to a byte 0, stores them with a
    // terminator and consumes one byte more (the terminator of a well-formed
    // blob).
    FSIStrStreamC& readText(char* buffer, size_t capacity);
    // Reads a text whose terminator lies within capacity bytes; a longer
    // text fails the stream and nothing of the next field is taken.
    FSIStrStreamC& readTerminatedText(char* buffer, size_t capacity);
    // Little-endian numbers. Inline: a record's read is tens of them, and a
    // job's export or search reads thousands of records.
    FSIStrStreamC& readInt16(int16_t& value)
    {
        uint16_t v = 0;
        if (readLE(v))
            value = static_cast<int16_t>(v);
        return *this;
    }
    FSIStrStreamC& readUInt16(uint16_t& value)
    {
        readLE(value);
        return *this;
    }
    FSIStrStreamC& readInt32(int32_t& value)
    {
        uint32_t v = 0;
        if (readLE(v))
            value = static_cast<int32_t>(v);
        return *this;
    }
    FSIStrStreamC& readUInt32(uint32_t& value)
    {
        readLE(value);
        return *this;
    }
    FSIStrStreamC& readDouble(double& value)
    {
        uint64_t v = 0;
        if (readLE(v))
            std::memcpy(&value, &v, sizeof value);
        return *this;
    }

    bool isGood() const { return !m_failed; }
    size_t remaining() const { return static_cast<size_t>(m_dataEnd - m_at); }

private:
    void fail()
    {
        m_failed = true;
        m_end = m_at;
    }
    // An unsigned number of its width from the next bytes, least significant
    // first; the value untouched when they are missing.
    template <typename T>
    bool readLE(T& value)
    {
        if (sizeof(T) > static_cast<size_t>(m_end - m_at))
        {
            fail();
            return false;
        }
        if constexpr (std::endian::native == std::endian::little)
        {
            std::memcpy(&value, m_at, sizeof(T));
        }
        else
        {
            T v = 0;
            for (size_t i = 0; i < sizeof(T); ++i)
                v = static_cast<T>(v | static_cast<T>(static_cast<T>(m_at[i]) << (8 * i)));
            value = v;
        }
        m_at += sizeof(T);
        return true;
    }

    const uint8_t* m_at;
    // Where reading stops: the data's end, or where the stream failed.
    const uint8_t* m_end;
    const uint8_t* m_dataEnd;
    bool m_failed = false;
};
