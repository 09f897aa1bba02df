#pragma once
#include "app/services/TableMsgBoxC.h"

// Coding box 9160: a fixed attribute was edited; it closes by itself after 800 ms.
class CseFixedAttributeMsgBoxC : public TableMsgBoxC
{
public:
    CseFixedAttributeMsgBoxC();
    ~CseFixedAttributeMsgBoxC() override;
};
