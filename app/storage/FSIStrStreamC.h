#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

// Binary input of a record blob. A read that finds fewer bytes than asked
// fails the stream; so does a text whose terminator is missing.
class FSIStrStreamC
{
public:
    FSIStrStreamC(const uint8_t* data, size_t length) : m_data(data), m_length(length) {}

    FSIStrStreamC& get(uint8_t& byte) { return read(&byte, 1); }
    FSIStrStreamC& read(void* bytes, size_t n)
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
        uint64_t v = 0;
        if (readLE(v, 2))
            value = static_cast<int16_t>(static_cast<uint16_t>(v));
        return *this;
    }
    FSIStrStreamC& readUInt16(uint16_t& value)
    {
        uint64_t v = 0;
        if (readLE(v, 2))
            value = static_cast<uint16_t>(v);
        return *this;
    }
    FSIStrStreamC& readInt32(int32_t& value)
    {
        uint64_t v = 0;
        if (readLE(v, 4))
            value = static_cast<int32_t>(static_cast<uint32_t>(v));
        return *this;
    }
    FSIStrStreamC& readUInt32(uint32_t& value)
    {
        uint64_t v = 0;
        if (readLE(v, 4))
            value = static_cast<uint32_t>(v);
        return *this;
    }
    FSIStrStreamC& readDouble(double& value)
    {
        uint64_t v = 0;
        if (readLE(v, 8))
            std::memcpy(&value, &v, sizeof value);
        return *this;
    }

    bool isGood() const { return !m_failed; }
    size_t remaining() const { return m_length - m_position; }

private:
    bool readLE(uint64_t& value, unsigned width)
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

    const uint8_t* m_data;
    size_t m_length;
    size_t m_position = 0;
    bool m_failed = false;
};
