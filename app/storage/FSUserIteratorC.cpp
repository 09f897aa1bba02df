#include "app/storage/FSUserIteratorC.h"

#include <cstring>

bool FSUserIteratorC::start(bool last)
{
    setContentType(FS_CONTENT_MEASUREMENT);
    return FSItemIteratorC::start(last);
}

void FSUserIteratorC::setPattern(const char* pattern)
{
    invalidate();
    const size_t n = pattern != nullptr ? std::strlen(pattern) : 0;
    m_patternLength = static_cast<int32_t>(n < FS_TEXT_MAX ? n : FS_TEXT_MAX);
    if (m_patternLength == 0)
    {
        clearPattern();
        return;
    }
    std::memcpy(m_pattern, pattern, static_cast<size_t>(m_patternLength));
    m_pattern[m_patternLength] = '\0';
    m_patternActive = true;
    setTextIdFilter(m_pattern);
}

void FSUserIteratorC::clearPattern()
{
    invalidate();
    m_patternActive = false;
    m_patternLength = 0;
    m_pattern[0] = '\0';
    clearTextIdFilter();
}
