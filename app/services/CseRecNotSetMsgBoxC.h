#pragma once
#include "app/services/TableMsgBoxC.h"

// Coding box 9190: a new code-list entry was stored but has mandatory attributes; it waits for its softkey.
class CseRecNotSetMsgBoxC : public TableMsgBoxC
{
public:
    CseRecNotSetMsgBoxC();
    ~CseRecNotSetMsgBoxC() override;
};
