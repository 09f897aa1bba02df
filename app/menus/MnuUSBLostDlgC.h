#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 1560 ("USB").
class MnuUSBLostDlgC : public TableMsgBoxC
{
public:
    MnuUSBLostDlgC();
    ~MnuUSBLostDlgC() override;
};
