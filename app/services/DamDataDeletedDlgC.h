#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 7055: the data were deleted; closes by itself after 800 ms.
class DamDataDeletedDlgC : public TableMsgBoxC
{
public:
    DamDataDeletedDlgC();
    ~DamDataDeletedDlgC() override;
};
