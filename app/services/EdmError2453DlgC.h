/*
 * Declares a box whose constructor alone selects the table row.
 */
#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 6960 ("EDM").
class EdmError2453DlgC : public TableMsgBoxC
{
public:
    EdmError2453DlgC();
    ~EdmError2453DlgC() override;
};
