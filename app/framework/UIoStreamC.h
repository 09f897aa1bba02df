#pragma once
#include <cstdint>
#include <sstream>
#include <string>

#include "app/framework/QelmExport.h"

// Output stream for serialising widgets and fonts: 16- and 32-bit values in
// the order of the mode (1 little-endian, 2 big-endian). The mode must be
// set before writing numbers.
class QELM_API UIoStreamC : public std::ostringstream
{
public:
    static constexpr int MODE_LITTLE_ENDIAN = 1;
    static constexpr int MODE_BIG_ENDIAN = 2;

    UIoStreamC() : m_mode(0) {}
    ~UIoStreamC() override = default;

    void setMode(int mode) { m_mode = mode; }
    int getMode() const { return m_mode; }
    int writeU8(std::uint8_t value);
    int writeU16(std::uint16_t value);
    int writeU32(std::uint32_t value);
    // The bytes written so far.
    std::string bytes() const { return str(); }

private:
    int m_mode;
};
