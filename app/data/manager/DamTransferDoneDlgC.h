#pragma once
#include <cstdint>

#include "app/services/TableMsgBoxC.h"

// Message box 14935 at the end of a transfer: line 14936 the name, line 14937 the count with text 229 (a blank for 0); line 14934 the refused points with text 27119 (a blank for none); 1 goes back for another transfer.
class DamTransferDoneDlgC : public TableMsgBoxC
{
public:
    // refused: points an import read and did not store (a value missing or
    // no number), the first in line firstLine; line 14934 tells of them.
    DamTransferDoneDlgC(const FixStringT& name, std::int32_t count, std::int32_t refused = 0,
                        std::int32_t firstLine = 0);
    ~DamTransferDoneDlgC() override;
};
