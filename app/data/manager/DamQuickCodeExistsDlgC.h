#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 7095: the quick code is taken.
class DamQuickCodeExistsDlgC : public TableMsgBoxC
{
public:
    DamQuickCodeExistsDlgC();
    ~DamQuickCodeExistsDlgC() override;
};
