/*
 * Declares a table-driven box that adds only construction and destruction.
 */
#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 1590 ("Reset").
class MnuResetValueDlgC : public TableMsgBoxC
{
public:
    MnuResetValueDlgC();
    ~MnuResetValueDlgC() override;
};
