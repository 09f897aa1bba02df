#pragma once
#include <cstdint>

#include "app/storage/FSFieldbookItemIteratorC.h"
#include "app/storage/FSTextPatternT.h"
#include "app/storage/FSTypes.h"

// Walks the records of measurement jobs of the item types, job name and
// order the caller sets, optionally only those whose point id matches a
// pattern (exact, or with "*" wildcards, as a bound text-id filter).
class FSUserIteratorC : public FSFieldbookItemIteratorC
{
public:
    FSUserIteratorC() = default;
    ~FSUserIteratorC() override = default;

    // Restricts to content type 1 and starts on the first or last record.
    bool start(bool last) override;
    void setPattern(const char* pattern);
    void clearPattern();
    bool isPatternActive() const { return m_pattern.isActive(); }

private:
    FSTextPatternT m_pattern;
};
