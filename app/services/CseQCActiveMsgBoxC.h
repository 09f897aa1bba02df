#pragma once
#include "app/services/TableMsgBoxC.h"

// Coding box 9200: the quick code was switched on; it closes by itself after 800 ms.
class CseQCActiveMsgBoxC : public TableMsgBoxC
{
public:
    CseQCActiveMsgBoxC();
    ~CseQCActiveMsgBoxC() override;
};
