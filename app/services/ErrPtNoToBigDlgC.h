#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 6020 ("Point id").
class ErrPtNoToBigDlgC : public TableMsgBoxC
{
public:
    ErrPtNoToBigDlgC();
    ~ErrPtNoToBigDlgC() override;
};
