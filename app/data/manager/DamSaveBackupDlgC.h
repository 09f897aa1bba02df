#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 14910: write the backup? The button of text 14913 comes first and answers 1.
class DamSaveBackupDlgC : public TableMsgBoxC
{
public:
    DamSaveBackupDlgC();
    ~DamSaveBackupDlgC() override;
};
