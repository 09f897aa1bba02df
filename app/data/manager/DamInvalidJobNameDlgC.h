#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 7010: the job name is empty, the all-jobs entry or holds "*".
class DamInvalidJobNameDlgC : public TableMsgBoxC
{
public:
    DamInvalidJobNameDlgC();
    ~DamInvalidJobNameDlgC() override;
};
