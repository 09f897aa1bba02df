#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 6410 ("USB stick").
class USBXAccessDlgC : public TableMsgBoxC
{
public:
    USBXAccessDlgC();
    ~USBXAccessDlgC() override;
};
