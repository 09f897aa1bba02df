#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 6100 ("Point id").
class ErrPtnInvDlgC : public TableMsgBoxC
{
public:
    ErrPtnInvDlgC();
    ~ErrPtnInvDlgC() override;
};
