#pragma once
#include "app/services/TableMsgBoxC.h"

// Coding box 9165: no code matches, or no code is found for a quick code; it closes by itself after 800 ms.
class CseNoCodelistMsgBoxC : public TableMsgBoxC
{
public:
    CseNoCodelistMsgBoxC();
    ~CseNoCodelistMsgBoxC() override;
};
