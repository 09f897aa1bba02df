#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 6700 ("Memory").
class IntMemoryFullDlgC : public TableMsgBoxC
{
public:
    IntMemoryFullDlgC();
    ~IntMemoryFullDlgC() override;
};
