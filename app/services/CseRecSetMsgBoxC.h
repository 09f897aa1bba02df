#pragma once
#include "app/services/TableMsgBoxC.h"

// Coding box 9185: a new code-list entry was stored; it closes by itself after 800 ms.
class CseRecSetMsgBoxC : public TableMsgBoxC
{
public:
    CseRecSetMsgBoxC();
    ~CseRecSetMsgBoxC() override;
};
