#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 6420 ("USB stick").
class USBXFoundDlgC : public TableMsgBoxC
{
public:
    USBXFoundDlgC();
    ~USBXFoundDlgC() override;
};
