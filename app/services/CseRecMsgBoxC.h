#pragma once
#include "app/services/TableMsgBoxC.h"

// Coding box 9155: a free code record is written; it closes by itself after 800 ms.
class CseRecMsgBoxC : public TableMsgBoxC
{
public:
    CseRecMsgBoxC();
    ~CseRecMsgBoxC() override;
};
