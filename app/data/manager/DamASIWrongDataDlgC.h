#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 15390: the ASCII definition is not valid.
class DamASIWrongDataDlgC : public TableMsgBoxC
{
public:
    DamASIWrongDataDlgC();
    ~DamASIWrongDataDlgC() override;
};
