#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 22140: the WLAN is connected; shows the address given as
// "IP: %s" (at most 55 characters).
class MnuBTConnectedDlgC : public TableMsgBoxC
{
public:
    explicit MnuBTConnectedDlgC(const char* address);
    ~MnuBTConnectedDlgC() override;
};
