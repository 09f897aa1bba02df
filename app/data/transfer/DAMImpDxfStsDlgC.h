#pragma once
#include <cstdint>
#include <memory>
#include <string>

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

    // The box of a drawing that cannot be imported though the stick reads
    // (cut short, a damaged group code, no free point id, a binary
    // drawing): the file named,
    // why, and the line. fault is a DxfImportC::FaultT.
    class DrawingFaultBoxC : public FileFaultBoxC
    {
    public:
        DrawingFaultBoxC(const std::u16string& file, std::uint8_t fault, std::uint32_t line, bool nothingImported = true);
    };
    // The reader's fault that ended the import (DxfImportC::FAULT_NONE when none).
    std::uint8_t getFault() const { return m_fault; }
    std::uint32_t getFaultLine() const { return m_faultLine; }

protected:
    void runImport() override;
    std::int32_t showFailureBox(std::int32_t state) override;
    bool hasFaultCause(std::int32_t state) const override;

private:
    // What one reader result does; false when the import has to stop.
    bool onResult(short result, std::int32_t& mode, std::uint32_t& count, bool& endOfFile);
    // The reader ended the import for a fault of the drawing (its own box).
    bool hasDrawingFault(std::int32_t state) const;

    std::unique_ptr<DxfImportC> m_reader;
    std::uint8_t m_fault = 0;
    std::uint32_t m_faultLine = 0;
};
