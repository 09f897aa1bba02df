#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 3110 (last record deleted).
class DlrConfirmationDlgC : public TableMsgBoxC
{
public:
    DlrConfirmationDlgC();
    ~DlrConfirmationDlgC() override;
};
