#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 6525 ("Clock").
class RTCWrongDlgC : public TableMsgBoxC
{
public:
    RTCWrongDlgC();
    ~RTCWrongDlgC() override;
};
