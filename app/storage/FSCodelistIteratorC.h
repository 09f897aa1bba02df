#pragma once
#include <cstdint>

#include "app/storage/FSItemIteratorC.h"
#include "app/storage/FSTextPatternT.h"
#include "app/storage/FSTypes.h"

// Walks the codes (item type 20) of the code list, optionally only those
// whose code equals a pattern or, in wildcard mode, matches it with "*".
// The pattern reaches the query only as a bound text-id filter.
class FSCodelistIteratorC : public FSItemIteratorC
{
public:
    FSCodelistIteratorC() = default;
    ~FSCodelistIteratorC() override = default;

    // Every code, no pattern.
    bool start(bool last) override;
    bool openWithPattern(const char* pattern);

    void setPattern(const char* pattern);
    void clearPattern();
    void setWildcardMode(uint8_t mode) { m_wildcard = mode; }
    uint8_t getWildcardMode() const { return m_wildcard; }
    bool isPatternActive() const { return m_pattern.isActive(); }
    // From the current code on, stands on the first whose stored code matches
    // the pattern; without one the query runs again, standing on the first
    // code, and the answer is false.
    bool seekPattern();

private:
    void restrict();

    uint8_t m_wildcard = 0;
    FSTextPatternT m_pattern;
};
