#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 7080: overwrite the stored data? 1 overwrites.
class DamOverwriteDataDlgC : public TableMsgBoxC
{
public:
    DamOverwriteDataDlgC();
    ~DamOverwriteDataDlgC() override;
};
