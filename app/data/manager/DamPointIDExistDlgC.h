#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 7085: the fixed point id exists.
class DamPointIDExistDlgC : public TableMsgBoxC
{
public:
    DamPointIDExistDlgC();
    ~DamPointIDExistDlgC() override;
};
