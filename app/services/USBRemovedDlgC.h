#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 6430 ("USB stick").
class USBRemovedDlgC : public TableMsgBoxC
{
public:
    USBRemovedDlgC();
    ~USBRemovedDlgC() override;
};
