#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 14885: the format exists: 1 replaces it.
class DamFormatExistDlgC : public TableMsgBoxC
{
public:
    DamFormatExistDlgC();
    ~DamFormatExistDlgC() override;
};
