#pragma once
#include <cstdint>

#include "app/services/TableMsgBoxC.h"

// Message box 14935 at the end of a transfer: line 14936 the name, line 14937 the count with text 229 (a blank for 0); 1 goes back for another transfer.
// Line 14934 names the job an import made current (empty otherwise).
class DamTransferDoneDlgC : public TableMsgBoxC
{
public:
    DamTransferDoneDlgC(const FixStringT& name, std::int32_t count);
    ~DamTransferDoneDlgC() override;

    void showCurrentJob(const char* job);
};
