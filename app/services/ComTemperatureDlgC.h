/*
 * Declares a box whose constructor picks the table row itself.
 */
#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 6180 ("Temperature").
class ComTemperatureDlgC : public TableMsgBoxC
{
public:
    ComTemperatureDlgC();
    ~ComTemperatureDlgC() override;
};
