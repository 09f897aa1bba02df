#pragma once
#include <memory>

#include "app/data/transfer/DAMImpBaseStsDlgC.h"
#include "app/exchange/ascii/AsciiLayoutT.h"

namespace ACI
{
class AsciiImportC;
}

// The import of a delimited text file into a job by the operator's ASCII
// layout (statuses 326 to 331 and 338), committed after every full batch.
// A line the layout cannot read (a value that is no number, too few
// values, a line or field too long, a NUL byte) is refused and counted
// with the first one's line; when nothing is imported the box names the
// file and why the first line was refused.
class DAMImpAsciStsDlgC : public DAMImpBaseStsDlgC
{
public:
    DAMImpAsciStsDlgC(const char* jobName, bool append);
    ~DAMImpAsciStsDlgC() override;

    const ACI::AsciiImportDefT& getLayout() const { return m_layout; }

    // Why a line was refused: the reader's AsciiImportImplC::RefusalT, or
    // a NUL byte in it.
    static constexpr std::uint8_t REFUSAL_NUL = 100;
    std::uint8_t getFirstRefusal() const { return m_firstRefusal; }

protected:
    void runImport() override;
    std::int32_t showFailureBox(std::int32_t state) override;
    bool hasFaultCause(std::int32_t state) const override;

private:
    bool importLine(const char16_t* line, std::int32_t& mode, std::uint32_t& count);
    void refuseLine(std::uint8_t why);

    ACI::AsciiImportDefT m_layout;
    std::unique_ptr<ACI::AsciiImportC> m_importer;
    // The file line being read (1-based) and the lines refused.
    std::uint32_t m_line = 0;
    std::uint32_t m_refused = 0;
    std::uint32_t m_firstRefusedLine = 0;
    std::uint8_t m_firstRefusal = 0;
};
