#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 6740 ("Data").
class InvalidDataDlgC : public TableMsgBoxC
{
public:
    InvalidDataDlgC();
    ~InvalidDataDlgC() override;
};
