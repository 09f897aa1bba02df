#pragma once
#include <memory>

#include "app/data/transfer/DAMImpBaseStsDlgC.h"

class DxfImportC;

// The import of a DXF drawing's points into a job by the DXF import options
// (the job name, layers, tags, lines, block references, the id prefix and
// the no-height value), one group-code pair a step, committed once more
// than 500 steps were read since the last commit.
class DAMImpDxfStsDlgC : public DAMImpBaseStsDlgC
{
public:
    static constexpr int COMMIT_STEPS = 500;

    // The options are copied; their job name is the target job.
    DAMImpDxfStsDlgC(const DxfImportC& options, bool append);
    ~DAMImpDxfStsDlgC() override;

protected:
    void runImport() override;

private:
    // What one reader result does; false when the import has to stop.
    bool onResult(short result, std::int32_t& mode, std::uint32_t& count, bool& endOfFile);

    std::unique_ptr<DxfImportC> m_reader;
};
