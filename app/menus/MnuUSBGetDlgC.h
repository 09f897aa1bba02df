#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 1540 ("USB").
class MnuUSBGetDlgC : public TableMsgBoxC
{
public:
    MnuUSBGetDlgC();
    ~MnuUSBGetDlgC() override;
};
