#pragma once
#include <cstdint>

#include "app/storage/FSItemIteratorC.h"
#include "app/storage/FSTextPatternT.h"
#include "app/storage/FSTypes.h"

// Walks the points (item types 18 and 56) of fixed-point jobs, optionally
// only those whose id matches a pattern (exact, or with "*" wildcards). The
// pattern reaches the query only as a bound text-id filter.
class FSFixedPointIteratorC : public FSItemIteratorC
{
public:
    FSFixedPointIteratorC() = default;
    ~FSFixedPointIteratorC() override = default;

    // All fixed-point jobs, no pattern.
    bool start(bool last) override;
    bool startWithPattern(const char* pattern);
    bool open(const char* jobName);
    bool openWithPattern(const char* jobName, const char* pattern);
    // The points of the job whose id equals the text exactly ("*" is a plain
    // character): the lookup of imported ids.
    bool openExact(const char* jobName, const char* pointId);
    bool openWithPatternAndType(const char* jobName, const char* pattern, uint8_t itemType);
    bool startWithPatternAndType(const char* pattern, uint8_t itemType);

    // The empty text (or nullptr) clears the pattern.
    void setPattern(const char* pattern);
    void clearPattern();
    bool isPatternActive() const { return m_pattern.isActive(); }
    const char* getPattern() const { return m_pattern.text(); }

private:
    bool run(const char* jobName, const char* pattern, uint8_t itemType, bool last);

    FSTextPatternT m_pattern;
};
