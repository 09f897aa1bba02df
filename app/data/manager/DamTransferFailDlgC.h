#pragma once
#include <cstdint>

#include "app/services/TableMsgBoxC.h"

// Message box 14930: the transfer failed; line 14931 names failure kind 0 to 3 (texts 14930 to 14933), empty for any other kind;
// line 14929 the points an append kept before the failure (text 27120), a blank when kept is negative.
class DamTransferFailDlgC : public TableMsgBoxC
{
public:
    explicit DamTransferFailDlgC(std::int32_t kind, std::int32_t kept = -1);
    ~DamTransferFailDlgC() override;
};
