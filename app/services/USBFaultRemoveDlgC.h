#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 6510 ("USB stick").
class USBFaultRemoveDlgC : public TableMsgBoxC
{
public:
    USBFaultRemoveDlgC();
    ~USBFaultRemoveDlgC() override;
};
