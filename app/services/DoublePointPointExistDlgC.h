#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 6580 ("Point id exists").
class DoublePointPointExistDlgC : public TableMsgBoxC
{
public:
    DoublePointPointExistDlgC();
    ~DoublePointPointExistDlgC() override;
};
