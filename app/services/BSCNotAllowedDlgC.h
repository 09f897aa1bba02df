/*
 * Declares a box whose constructor takes no values, as the table entry suffices.
 */
#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 6770 ("Backsight").
class BSCNotAllowedDlgC : public TableMsgBoxC
{
public:
    BSCNotAllowedDlgC();
    ~BSCNotAllowedDlgC() override;
};
