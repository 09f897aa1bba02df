/*
 * Declares a table-driven box that adds only construction and destruction.
 */
#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 1640 ("Format").
class MnuFormIntConfDlgC : public TableMsgBoxC
{
public:
    MnuFormIntConfDlgC();
    ~MnuFormIntConfDlgC() override;
};
