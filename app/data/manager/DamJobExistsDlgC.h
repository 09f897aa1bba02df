#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 7005: a job of that name exists.
class DamJobExistsDlgC : public TableMsgBoxC
{
public:
    DamJobExistsDlgC();
    ~DamJobExistsDlgC() override;
};
