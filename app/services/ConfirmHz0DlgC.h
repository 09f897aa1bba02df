#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 6300 ("Hz angle").
class ConfirmHz0DlgC : public TableMsgBoxC
{
public:
    ConfirmHz0DlgC();
    ~ConfirmHz0DlgC() override;
};
