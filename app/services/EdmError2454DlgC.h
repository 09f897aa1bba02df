/*
 * Declares a box that adds only a row choice to its base.
 */
#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 6970 ("EDM").
class EdmError2454DlgC : public TableMsgBoxC
{
public:
    EdmError2454DlgC();
    ~EdmError2454DlgC() override;
};
