/*
 * Declares a box that takes no error number from its caller.
 */
#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 6870 ("EDM").
class EdmErrorCannotMeasDlgC : public TableMsgBoxC
{
public:
    EdmErrorCannotMeasDlgC();
    ~EdmErrorCannotMeasDlgC() override;
};
