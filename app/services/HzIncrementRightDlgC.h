#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 6710 ("Hz angle").
class HzIncrementRightDlgC : public TableMsgBoxC
{
public:
    HzIncrementRightDlgC();
    ~HzIncrementRightDlgC() override;
};
