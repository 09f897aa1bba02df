/*
 * Declares a box that needs no arguments, its row being fixed.
 */
#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 6170 ("Battery").
class ComBatteryDlgC : public TableMsgBoxC
{
public:
    ComBatteryDlgC();
    ~ComBatteryDlgC() override;
};
