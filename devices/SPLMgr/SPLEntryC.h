#pragma once
#include "devices/interface/DunvTypes.h"

#include <cstdint>

// The base of every system value: its attributes, which form the 12-byte
// header of its file record, and the value operations, which by default
// accept everything and do nothing.
class SPLEntryC
{
public:
    explicit SPLEntryC(unsigned short id) : m_id(id) {}
    virtual ~SPLEntryC() = default;
    SPLEntryC(const SPLEntryC&) = delete;
    SPLEntryC& operator=(const SPLEntryC&) = delete;

    virtual short getValue(double& system, VALUE_RELATION relation);
    virtual short setValue(double system, VALUE_RELATION relation);
    // The buffer holds at least 18 bytes.
    virtual short getAscii(char* text);
    virtual short setAscii(const char* text);

    void getInfo(SPL_UNIT& unit, bool& measured, bool& readable, bool& writable, char& precision) const;

    SPL_UNIT m_unit = SPL_UNIT_TEXT;
    unsigned short m_id = 0;
    uint8_t m_measured = 0;
    uint8_t m_readable = 1;
    uint8_t m_writable = 0;
    int8_t m_precision = 0;
    uint8_t m_persistent = 1;
    uint8_t m_reserved = 0;
};
