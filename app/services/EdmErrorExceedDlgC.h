#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 6890 ("EDM range").
class EdmErrorExceedDlgC : public TableMsgBoxC
{
public:
    EdmErrorExceedDlgC();
    ~EdmErrorExceedDlgC() override;
};
