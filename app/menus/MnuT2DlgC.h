/*
 * Declares a table-driven box that adds only construction and destruction.
 */
#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 1520 ("Settings").
class MnuT2DlgC : public TableMsgBoxC
{
public:
    MnuT2DlgC();
    ~MnuT2DlgC() override;
};
