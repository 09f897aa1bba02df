#pragma once
#include <cstdint>

#include "app/storage/FSTypes.h"

// A point-id or code pattern as the iterators hold it: at most 16 characters,
// cut beyond; an empty or missing text is no pattern.
class FSTextPatternT
{
public:
    // Takes the pattern; false when it is empty (then nothing is held).
    bool set(const char* pattern);
    void clear();

    bool isActive() const { return m_length > 0; }
    const char* text() const { return m_text; }
    int32_t length() const { return m_length; }

private:
    int32_t m_length = 0;
    char m_text[FS_TEXT_CAPACITY] = {};
};
