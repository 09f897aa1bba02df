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
class DAMImpAsciStsDlgC : public DAMImpBaseStsDlgC
{
public:
    DAMImpAsciStsDlgC(const char* jobName, bool append);
    ~DAMImpAsciStsDlgC() override;

    const ACI::AsciiImportDefT& getLayout() const { return m_layout; }

protected:
    void runImport() override;

private:
    bool importLine(const char16_t* line, std::int32_t& mode, std::uint32_t& count);

    ACI::AsciiImportDefT m_layout;
    std::unique_ptr<ACI::AsciiImportC> m_importer;
};
