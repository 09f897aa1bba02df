#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 7025: the data were not deleted (error beep, one button).
class DamDataNotDeletedDlgC : public TableMsgBoxC
{
public:
    DamDataNotDeletedDlgC();
    ~DamDataNotDeletedDlgC() override;
};
