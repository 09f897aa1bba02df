#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 6705 ("Hz angle").
class HzIncrementLeftDlgC : public TableMsgBoxC
{
public:
    HzIncrementLeftDlgC();
    ~HzIncrementLeftDlgC() override;
};
