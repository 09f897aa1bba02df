#pragma once
#include <cstdint>

#include "app/framework/QelmExport.h"

// Read buffer over resource bytes that somebody else owns (the language file
// image). The position never passes the end: reads past it answer -1 or 0.
class QELM_API UIStreamBufC
{
public:
    UIStreamBufC(const std::uint8_t* begin, std::uint32_t length);
    virtual ~UIStreamBufC() = default;

    virtual bool isValid() const;
    virtual int onPutBackFailure();

    int getPosition() const;
    const std::uint8_t* getBegin() const { return m_begin; }
    const std::uint8_t* getCurrent() const { return m_current; }
    std::uint32_t remaining() const;
    // The byte at the current place as a signed 8-bit value, -1 at the end.
    int getByte();
    int peekByte() const;
    // Copies up to n bytes (fewer near the end) and advances over them.
    std::uint32_t read(std::uint8_t* destination, std::uint32_t n);
    // Skips up to n bytes; answers how many were skipped.
    std::uint32_t skip(std::uint32_t n);
    // Steps back over the byte before the current place when it equals byte.
    int putBack(int byte);

private:
    const std::uint8_t* m_begin;
    const std::uint8_t* m_end;
    const std::uint8_t* m_current;
};
