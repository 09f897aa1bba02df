#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 3100 (delete the last record?).
class DlrInquiringDlgC : public TableMsgBoxC
{
public:
    DlrInquiringDlgC();
    ~DlrInquiringDlgC() override;
};
