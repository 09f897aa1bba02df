#pragma once
#include "devices/SPLMgr/SPLEntryC.h"

// The instrument type text (17 bytes at offset 128 of the factory block),
// read at each read; erased or damaged flash reads as the empty text. Writes
// are accepted and ignored.
class SPLInstrumentTypeEntryC : public SPLEntryC
{
public:
    explicit SPLInstrumentTypeEntryC(unsigned short id) : SPLEntryC(id) {}
    short getAscii(char* text) override;
    short setAscii(const char* text) override;
};
