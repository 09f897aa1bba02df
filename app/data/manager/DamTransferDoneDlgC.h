#pragma once
#include <cstdint>

#include "app/services/TableMsgBoxC.h"

// Message box 14935 at the end of a transfer: line 14936 the name, line 14937 the count with text 229 (23831 for one; a blank for 0 unless showCount gives it); line 14934 the refused points with text 27119 (a blank for none); line 14928 the job an import made current (a blank otherwise); 1 goes back for another transfer.
class DamTransferDoneDlgC : public TableMsgBoxC
{
public:
    // refused: points an import read and did not store (a value missing or
    // no number), the first in line firstLine; line 14934 tells of them.
    DamTransferDoneDlgC(const FixStringT& name, std::int32_t count, std::int32_t refused = 0,
                        std::int32_t firstLine = 0);
    ~DamTransferDoneDlgC() override;

    // The count line of a transfer that counts its records, 0 too.
    void showCount(std::int32_t count);
    void showCurrentJob(const char* job);
    // "N refused, first in line L" (the refused line, also named by the
    // box of an import that stored nothing).
    static FixStringT refusedText(std::int32_t refused, std::int32_t firstLine);
    // Lines 14934 and 14928 given (a restore's notes: what it left out); an
    // empty text leaves its line as it is.
    void showNotes(const FixStringT& third, const FixStringT& fourth);
    // Line 14937 given (a restore's note beside the name); an empty text
    // leaves it as it is.
    void showSecondNote(const FixStringT& second);
};
