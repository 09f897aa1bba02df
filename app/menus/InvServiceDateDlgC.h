#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 1660 ("Service date").
class InvServiceDateDlgC : public TableMsgBoxC
{
public:
    InvServiceDateDlgC();
    ~InvServiceDateDlgC() override;
};
