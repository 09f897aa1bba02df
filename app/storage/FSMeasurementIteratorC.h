#pragma once
#include <cstdint>

#include "app/storage/FSFieldbookItemIteratorC.h"
#include "app/storage/FSTextPatternT.h"
#include "app/storage/FSTypes.h"

// Walks the measurements (item type 10) of measurement jobs, optionally only
// those whose point id matches a pattern (exact, or with "*" wildcards, as a
// bound text-id filter).
class FSMeasurementIteratorC : public FSFieldbookItemIteratorC
{
public:
    FSMeasurementIteratorC() = default;
    ~FSMeasurementIteratorC() override = default;

    // All measurement jobs, no pattern.
    bool start(bool last) override;
    bool startWithPattern(const char* pattern);
    bool open(const char* jobName);
    bool openWithPattern(const char* jobName, const char* pattern);
    bool openWithPatternFrom(const char* jobName, const char* pattern, bool last);

    void setPattern(const char* pattern);
    void clearPattern();
    bool isPatternActive() const { return m_pattern.isActive(); }

private:
    bool run(const char* jobName, const char* pattern, bool last);

    FSTextPatternT m_pattern;
};
