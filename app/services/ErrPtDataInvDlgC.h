#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 6110 ("Point data").
class ErrPtDataInvDlgC : public TableMsgBoxC
{
public:
    ErrPtDataInvDlgC();
    ~ErrPtDataInvDlgC() override;
};
