/*
 * Holds a text in a fixed buffer.
 */
#include "devices/SPLMgr/SPLTextEntryC.h"

#include <cstring>

short SPLTextEntryC::getAscii(char* text)
{
    if (text == nullptr)
        return DEV_RC_INVALID;
    // 17 bytes: a text of 17 characters arrives without its terminator.
    std::memcpy(text, m_text, 17);
    return DEV_RC_OK;
}

short SPLTextEntryC::setAscii(const char* text)
{
    // A refused text leaves the old one in place.
    if (text == nullptr || std::strlen(text) >= 18)
        return DEV_RC_INVALID;
    // Without clearing, the end of a longer old text would remain behind a shorter new one.
    std::memset(m_text, 0, sizeof m_text);
    std::memcpy(m_text, text, std::strlen(text));
    return DEV_RC_OK;
}
