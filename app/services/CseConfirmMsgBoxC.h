#pragma once
#include "app/services/TableMsgBoxC.h"

// Coding box 9150: the free coding application takes the code over; it closes by itself after 800 ms.
class CseConfirmMsgBoxC : public TableMsgBoxC
{
public:
    CseConfirmMsgBoxC();
    ~CseConfirmMsgBoxC() override;
};
