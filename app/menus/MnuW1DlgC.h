#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 1530 ("Please wait").
class MnuW1DlgC : public TableMsgBoxC
{
public:
    MnuW1DlgC();
    ~MnuW1DlgC() override;
};
