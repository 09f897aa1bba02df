#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 1595 ("Reset all").
class MnuResetAllDlgC : public TableMsgBoxC
{
public:
    MnuResetAllDlgC();
    ~MnuResetAllDlgC() override;
};
