#pragma once
#include "devices/SPLMgr/SPLEntryC.h"

// A text of at most 17 characters in 18 zero-filled bytes.
class SPLTextEntryC : public SPLEntryC
{
public:
    explicit SPLTextEntryC(unsigned short id) : SPLEntryC(id) {}
    short getAscii(char* text) override;
    short setAscii(const char* text) override;

private:
    char m_text[18] = {};
};
