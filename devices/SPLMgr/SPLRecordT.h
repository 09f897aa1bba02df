#pragma once
#include <cstddef>
#include <cstdint>

// The 32-byte record in which the system-value and factory files hold one
// value (little-endian): a 12-byte header that mirrors the value's
// attributes, an 18-byte value area (8-bit text, or a number printed as
// text) and 2 reserved bytes.
struct SPLRecordT
{
    static constexpr size_t SIZE = 32;
    static constexpr size_t HEADER_SIZE = 12;
    static constexpr size_t VALUE_OFFSET = 12;
    static constexpr size_t VALUE_SIZE = 18;

    uint32_t unit = 0; // SPL_UNIT; 0 marks a text value
    uint16_t id = 0;   // 0 in an empty record
    uint8_t measured = 0;
    uint8_t readable = 0;
    uint8_t writable = 0;
    int8_t precision = 0;
    uint8_t persistent = 0;
    uint8_t reserved = 0;
    char value[VALUE_SIZE] = {};
    uint8_t reserved2[2] = {};

    static SPLRecordT decode(const uint8_t* bytes);
    void encode(uint8_t* bytes) const;
    // Header only (bytes 0 to 11), leaving the value area as it is.
    void encodeHeader(uint8_t* bytes) const;

    // A number as the value area holds it: "%.10f" cut to 18 characters. A
    // number too large for that form keeps its magnitude in exponent form,
    // and the missing-value marker is stored so that it reads back as itself.
    static void formatNumber(double value, char out[VALUE_SIZE]);
    // Leading white space, optional sign, the longest decimal number with an
    // optional exponent, within 18 characters; 0 when there is none.
    static double parseNumber(const char* text, size_t maxLength = VALUE_SIZE);
};
