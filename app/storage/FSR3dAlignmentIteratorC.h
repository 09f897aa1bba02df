#pragma once
#include <cstdint>

#include "app/storage/FSR3dItemIteratorC.h"
#include "app/storage/FSTypes.h"

// Walks the head records (item type 75) of the alignment jobs, optionally of
// one job and of one kind.
class FSR3dAlignmentIteratorC : public FSR3dItemIteratorC
{
public:
    FSR3dAlignmentIteratorC() = default;
    ~FSR3dAlignmentIteratorC() override = default;

    // All alignment jobs (a job restriction is dropped), the kind filter
    // unchanged.
    bool start(bool last) override;
    // One alignment job (at most 16 characters; empty or nullptr: all), from
    // the first record.
    bool open(const char* name);
    // Restricts to one job; empty or nullptr removes the restriction.
    void setJobName(const char* name);
    // 0 or 1: only that kind (the decimal kind as exact text id); 2: both.
    // Any other value is installed like 0 and 1.
    void setKindFilter(int kind);
    int getKindFilter() const { return m_kindFilter; }

private:
    bool run(bool last);

    bool m_patternOn = false;
    int32_t m_patternLength = 0;
    char m_jobPattern[FS_TEXT_CAPACITY] = {};
    int m_kindFilter = 2;
};
