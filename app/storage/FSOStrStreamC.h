#pragma once
#include <cstddef>
#include <cstdint>

// Binary output of a record blob over a caller's buffer. Numbers are written
// little-endian in their width. A write that does not fit completely fails
// the stream, and nothing is written after that.
class FSOStrStreamC
{
public:
    static constexpr size_t RECORD_BUFFER = 400;

    FSOStrStreamC(uint8_t* buffer, size_t capacity) : m_buffer(buffer), m_capacity(capacity) {}

    FSOStrStreamC& put(uint8_t byte);
    FSOStrStreamC& write(const void* bytes, size_t n);
    // The characters and one byte 0.
    FSOStrStreamC& writeText(const char* text);
    FSOStrStreamC& writeInt16(int16_t value);
    FSOStrStreamC& writeUInt16(uint16_t value);
    FSOStrStreamC& writeInt32(int32_t value);
    FSOStrStreamC& writeUInt32(uint32_t value);
    FSOStrStreamC& writeDouble(double value);

    size_t getLength() const { return m_length; }
    bool isGood() const { return !m_failed; }
    const uint8_t* data() const { return m_buffer; }

private:
    FSOStrStreamC& writeLE(uint64_t value, unsigned width);

    uint8_t* m_buffer;
    size_t m_capacity;
    size_t m_length = 0;
    bool m_failed = false;
};
