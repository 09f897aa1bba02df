#pragma once
#include <cstddef>
#include <cstdint>

// Binary input of a record blob. A read that finds fewer bytes than asked
// fails the stream; so does a text whose terminator is missing.
class FSIStrStreamC
{
public:
    FSIStrStreamC(const uint8_t* data, size_t length) : m_data(data), m_length(length) {}

    FSIStrStreamC& get(uint8_t& byte);
    FSIStrStreamC& read(void* bytes, size_t n);
    // Reads up to capacity - 1 characters or to a byte 0, stores them with a
    // terminator and consumes one byte more (the terminator of a well-formed
    // blob).
    FSIStrStreamC& readText(char* buffer, size_t capacity);
    // Reads a text whose terminator lies within capacity bytes; a longer
    // text fails the stream and nothing of the next field is taken.
    FSIStrStreamC& readTerminatedText(char* buffer, size_t capacity);
    FSIStrStreamC& readInt16(int16_t& value);
    FSIStrStreamC& readUInt16(uint16_t& value);
    FSIStrStreamC& readInt32(int32_t& value);
    FSIStrStreamC& readUInt32(uint32_t& value);
    FSIStrStreamC& readDouble(double& value);

    bool isGood() const { return !m_failed; }
    size_t remaining() const { return m_length - m_position; }

private:
    bool readLE(uint64_t& value, unsigned width);

    const uint8_t* m_data;
    size_t m_length;
    size_t m_position = 0;
    bool m_failed = false;
};
