/*
 * Declares a table-driven box that adds only construction and destruction.
 */
#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 1510 ("Settings").
class MnuT1DlgC : public TableMsgBoxC
{
public:
    MnuT1DlgC();
    ~MnuT1DlgC() override;
};
