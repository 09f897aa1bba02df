#pragma once
#include <cstddef>
#include <cstring>

// The fields of a split line: pointers into the caller's writable copy, which
// must outlive the list. A fixed capacity keeps splitting free of allocation
// (the main board's angle lines are split for every reading).
class FieldListC
{
public:
    static constexpr size_t CAPACITY = 64;

    size_t size() const { return m_count; }
    bool empty() const { return m_count == 0; }
    const char* operator[](size_t index) const { return index < m_count ? m_fields[index] : ""; }
    void clear() { m_count = 0; }
    // False when the list is full.
    bool append(const char* field)
    {
        if (m_count >= CAPACITY)
            return false;
        m_fields[m_count++] = field;
        return true;
    }

private:
    const char* m_fields[CAPACITY] = {};
    size_t m_count = 0;
};
