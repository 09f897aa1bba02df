#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 15210: the change was not stored.
class DamEditMeasFailedDlgC : public TableMsgBoxC
{
public:
    DamEditMeasFailedDlgC();
    ~DamEditMeasFailedDlgC() override;
};
