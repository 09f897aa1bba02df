#pragma once
#include <cstdint>

#include "app/framework/QelmExport.h"
#include "app/framework/UIStreamBufC.h"

// Input stream over the big-endian resource bytes of layouts and fonts. Every
// read is bounded by the data it was given: past the end a read answers -1 or
// false and the good indicator drops.
class QELM_API UIiStreamC
{
public:
    UIiStreamC(const std::uint8_t* data, std::uint32_t length);
    virtual ~UIiStreamC() = default;

    virtual bool isValid() const;

    // Next byte, signed; -1 with good 0 at the end and for the byte 0xFF
    // (which is consumed).
    int readByte();
    // The current byte without advancing (good := 0); -1 at the end.
    int peekByte();
    int good() const { return m_good; }
    // Up to 2 (4) bytes taken; true with the value only when all were there.
    bool readU16(std::uint16_t& value);
    bool readU32(std::uint32_t& value);
    // Big-endian 16 bits at the current place, sign-extended; -1 when fewer
    // than 2 bytes remain or either byte is 0xFF.
    int peekU16() const;
    UIStreamBufC& getBuffer() { return m_buf; }
    const UIStreamBufC& getBuffer() const { return m_buf; }

private:
    UIStreamBufC m_buf;
    int m_good;
};
