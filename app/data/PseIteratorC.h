#pragma once
#include <cstdint>

#include "app/storage/FSItemIteratorC.h"

// The bit set of point item types a point search covers.
enum PseTypeMaskT : std::uint32_t
{
    PSE_TYPE_MEASUREMENT = 0x01,
    PSE_TYPE_STATION = 0x02,
    PSE_TYPE_HIDDEN_POINT = 0x04,
    PSE_TYPE_FIXED_POINT = 0x08,
    PSE_TYPE_MINING_TARGET = 0x10,
    PSE_TYPE_MINING_FIXED_POINT = 0x20,
};

// The iterator every point search runs on: the point item types of a mask,
// one job or all jobs, and the point-id filter it applied last (exact, "*"
// for every id, or a pattern with "*"; compared without regard to case).
// The mining types count only on an instrument with device property 312.
class PseIteratorC : public FSItemIteratorC
{
public:
    static constexpr int FILTER_CAPACITY = 17;

    PseIteratorC();
    ~PseIteratorC() override;

    bool start(bool fromEnd) override;
    // Restricted to no job, the filter applied, on the first record.
    virtual bool searchAllJobs(const char* pointId);

    void selectItemTypes(std::uint32_t mask);
    // Restricted to the job, the filter applied, on the first record.
    bool searchInJob(const char* jobName, const char* pointId);
    // Steps a non-empty iterator forward (it wraps) until it is on its first
    // record.
    void rewindToFirst();

    bool isFilterSet() const { return m_filterSet != 0; }
    std::int32_t getFilterLength() const { return m_filterLength; }
    const char* getFilterText() const { return m_filterText; }

private:
    void applyPointIdFilter(const char* pointId);

    std::uint8_t m_filterSet = 0;
    std::int32_t m_filterLength = 0;
    char m_filterText[FILTER_CAPACITY] = {};
};
