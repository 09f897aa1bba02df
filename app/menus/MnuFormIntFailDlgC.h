/*
 * Declares a table-driven box that adds only construction and destruction.
 */
#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 1650 ("Format").
class MnuFormIntFailDlgC : public TableMsgBoxC
{
public:
    MnuFormIntFailDlgC();
    ~MnuFormIntFailDlgC() override;
};
