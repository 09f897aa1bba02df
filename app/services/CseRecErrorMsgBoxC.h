#pragma once
#include "app/services/TableMsgBoxC.h"

// Coding box 9180: storing a new code-list entry failed; it closes by itself after 800 ms.
class CseRecErrorMsgBoxC : public TableMsgBoxC
{
public:
    CseRecErrorMsgBoxC();
    ~CseRecErrorMsgBoxC() override;
};
