#include "app/storage/FSTextPatternT.h"

#include <cstring>

bool FSTextPatternT::set(const char* pattern)
{
    const size_t n = pattern != nullptr ? std::strlen(pattern) : 0;
    m_length = static_cast<int32_t>(n < FS_TEXT_MAX ? n : FS_TEXT_MAX);
    std::memcpy(m_text, pattern, static_cast<size_t>(m_length));
    m_text[m_length] = '\0';
    return m_length > 0;
}

void FSTextPatternT::clear()
{
    m_length = 0;
    m_text[0] = '\0';
}
