#pragma once
#include <cstdint>
#include <memory>

#include "app/data/transfer/DAMImpBaseStsDlgC.h"

class FixC;

// The import of a GSI file's point lines into a job: every line that holds
// a point id and a position or a height becomes a fixed point; other lines,
// and empty ones, are passed over to the end of the file. Committed by the
// base's rule (commitDue).
class DAMImpJobStsDlgC : public DAMImpBaseStsDlgC
{
public:
    DAMImpJobStsDlgC(const char* jobName, bool append);
    ~DAMImpJobStsDlgC() override;

protected:
    void runImport() override;

private:
    // One line into the job with the conflict mode; false when the import
    // has to stop (state set).
    bool importLine(const char* line, std::int32_t& mode, std::uint32_t& pending);

    // A point line refused (a value the format does not define, a line too
    // long): counted, the first one's number kept for the done box.
    void refuseLine();

    std::unique_ptr<FixC> m_fix;
    std::uint32_t m_line = 0;
    std::uint32_t m_refused = 0;
    std::uint32_t m_firstRefusedLine = 0;
};
