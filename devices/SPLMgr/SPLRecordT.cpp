/*
 * Converts between a record's 32 bytes and its fields, and between a number and its text of up to
 * 18 characters. Decoding and encoding use the same offsets, so a layout change must be made on
 * both sides. The two number functions share INVALID_FLOOR, the threshold from which a value
 * counts as missing.
 */
#include "devices/SPLMgr/SPLRecordT.h"

#include "devices/SPLMgr/PoolCrc.h"
#include "platform/CoreTypes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
// Anything from here up reads back as the missing-value marker.
constexpr double INVALID_FLOOR = 1.79769313486e308;
} // namespace

SPLRecordT SPLRecordT::decode(const uint8_t* b)
{
    SPLRecordT r;
    r.unit = getLe32(b);
    r.id = getLe16(b + 4);
    r.measured = b[6];
    r.readable = b[7];
    r.writable = b[8];
    // The byte is signed: 0xFF reads as -1.
    r.precision = int8_t(b[9]);
    r.persistent = b[10];
    r.reserved = b[11];
    std::memcpy(r.value, b + VALUE_OFFSET, VALUE_SIZE);
    r.reserved2[0] = b[30];
    r.reserved2[1] = b[31];
    return r;
}

void SPLRecordT::encodeHeader(uint8_t* b) const
{
    putLe32(b, unit);
    putLe16(b + 4, id);
    b[6] = measured;
    b[7] = readable;
    b[8] = writable;
    b[9] = uint8_t(precision);
    b[10] = persistent;
    b[11] = reserved;
}

void SPLRecordT::encode(uint8_t* b) const
{
    encodeHeader(b);
    std::memcpy(b + VALUE_OFFSET, value, VALUE_SIZE);
    b[30] = reserved2[0];
    b[31] = reserved2[1];
}

void SPLRecordT::formatNumber(double value, char out[VALUE_SIZE])
{
    char text[400];
    std::memset(out, 0, VALUE_SIZE);
    if (!isValidDouble(value) || value >= INVALID_FLOOR)
    {
        // These 18 characters fill the area without a terminator and parse to INVALID_FLOOR
        // itself, which parseNumber turns into INVALID_DOUBLE.
        std::memcpy(out, "1.79769313486e+308", VALUE_SIZE);
        return;
    }
    std::snprintf(text, sizeof text, "%.10f", value);
    const char* point = std::strchr(text, '.');
    // "%.10f" cut to 18 characters is only faithful while the integer part
    // fits; beyond that the cut would change the number's magnitude.
    if (point != nullptr && point - text >= 17)
        std::snprintf(text, sizeof text, value < 0 ? "%.10e" : "%.11e", value);
    // No terminator is added when the text fills the area: 123456789.5 prints as 20 characters and
    // is stored as 123456789.50000000.
    std::memcpy(out, text, std::min(std::strlen(text), VALUE_SIZE));
}

double SPLRecordT::parseNumber(const char* text, size_t maxLength)
{
    // One byte more than the value area, zeroed, so that 18 characters without a terminator still
    // end inside the buffer.
    char buf[VALUE_SIZE + 1] = {};
    size_t n = 0;
    while (n < maxLength && n < VALUE_SIZE && text[n] != '\0')
    {
        buf[n] = text[n];
        ++n;
    }
    size_t i = 0;
    while (i < n && (buf[i] == ' ' || buf[i] == '\t' || buf[i] == '\n' || buf[i] == '\r' || buf[i] == '\v' ||
                     buf[i] == '\f'))
        ++i;
    size_t start = i;
    if (i < n && (buf[i] == '+' || buf[i] == '-'))
        ++i;
    size_t digits = 0;
    while (i < n && buf[i] >= '0' && buf[i] <= '9')
        ++i, ++digits;
    if (i < n && buf[i] == '.')
    {
        ++i;
        while (i < n && buf[i] >= '0' && buf[i] <= '9')
            ++i, ++digits;
    }
    if (digits == 0)
        return 0.0;
    if (i < n && (buf[i] == 'e' || buf[i] == 'E'))
    {
        size_t j = i + 1;
        if (j < n && (buf[j] == '+' || buf[j] == '-'))
            ++j;
        size_t expDigits = 0;
        while (j < n && buf[j] >= '0' && buf[j] <= '9')
            ++j, ++expDigits;
        // An exponent counts only if it has a digit: "12e+" ends before the e and reads as 12.
        if (expDigits > 0)
            i = j;
    }
    // Ends the text where the scan stopped, so strtod sees plain decimal only: "0x1F" is cut to
    // "0".
    buf[i] = '\0';
    double v = std::strtod(buf + start, nullptr);
    if (!std::isfinite(v) || v >= INVALID_FLOOR)
        return v > 0 ? INVALID_DOUBLE : -INVALID_DOUBLE;
    return v;
}
