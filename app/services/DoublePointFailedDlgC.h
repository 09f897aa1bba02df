#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 6590 ("No free point id").
class DoublePointFailedDlgC : public TableMsgBoxC
{
public:
    DoublePointFailedDlgC();
    ~DoublePointFailedDlgC() override;
};
