#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 6060 ("Point").
class ErrPtnCrdDlgC : public TableMsgBoxC
{
public:
    ErrPtnCrdDlgC();
    ~ErrPtnCrdDlgC() override;
};
