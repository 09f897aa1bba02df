/*
 * Declares a table-driven box that adds only construction and destruction.
 */
#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 22150 ("WLAN").
class MnuNoWIFIDlgC : public TableMsgBoxC
{
public:
    MnuNoWIFIDlgC();
    ~MnuNoWIFIDlgC() override;
};
