#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 14905: the file exists: 1 overwrites it.
class DamFileExistDlgC : public TableMsgBoxC
{
public:
    DamFileExistDlgC();
    ~DamFileExistDlgC() override;
};
