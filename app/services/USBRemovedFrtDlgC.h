#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 6435 ("USB stick").
class USBRemovedFrtDlgC : public TableMsgBoxC
{
public:
    USBRemovedFrtDlgC();
    ~USBRemovedFrtDlgC() override;
};
