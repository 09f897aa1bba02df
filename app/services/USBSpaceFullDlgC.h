#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 6450 ("USB stick").
class USBSpaceFullDlgC : public TableMsgBoxC
{
public:
    USBSpaceFullDlgC();
    ~USBSpaceFullDlgC() override;
};
