/*
 * Declares a box that differs from its siblings by table row.
 */
#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 6830 ("EDM").
class EdmError1000DlgC : public TableMsgBoxC
{
public:
    EdmError1000DlgC();
    ~EdmError1000DlgC() override;
};
