#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 14915: the backup exists: 1 overwrites it.
class DamBackupExistDlgC : public TableMsgBoxC
{
public:
    DamBackupExistDlgC();
    ~DamBackupExistDlgC() override;
};
