#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 7030: the code is not valid.
class DamInvalidCodeNameDlgC : public TableMsgBoxC
{
public:
    DamInvalidCodeNameDlgC();
    ~DamInvalidCodeNameDlgC() override;
};
