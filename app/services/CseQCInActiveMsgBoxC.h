#pragma once
#include "app/services/TableMsgBoxC.h"

// Coding box 9205: the quick code was switched off; it closes by itself after 800 ms.
class CseQCInActiveMsgBoxC : public TableMsgBoxC
{
public:
    CseQCInActiveMsgBoxC();
    ~CseQCInActiveMsgBoxC() override;
};
