#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 6470 ("Memory").
class InstMemFullDlgC : public TableMsgBoxC
{
public:
    InstMemFullDlgC();
    ~InstMemFullDlgC() override;
};
