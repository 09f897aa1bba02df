#pragma once
#include <cstdint>
#include <string>

#include "app/data/transfer/ImportStatusDlgC.h"

// The import of a user format file: a copy of the picked file into the
// formats folder of the internal memory as "<name>.FRT", made only while at
// least 512,000 bytes are free there.
class DAMImpFrtStsDlgC : public ImportStatusDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 14750;
    static constexpr std::uint64_t FREE_BYTES_NEEDED = 512000;
    static constexpr TEXT_ID FORMAT_TEXT = 7946;

    explicit DAMImpFrtStsDlgC(const char* formatName);

    // The target: "<formats folder>\<name>.FRT", the name a plain file name.
    const std::u16string& getTargetPath() const { return m_targetPath; }

protected:
    void runFirst() override;
    CommandC* finish() override;

private:
    void copy();

    std::u16string m_targetPath;
};
