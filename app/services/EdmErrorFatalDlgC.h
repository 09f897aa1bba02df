#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 6930 ("EDM failure").
class EdmErrorFatalDlgC : public TableMsgBoxC
{
public:
    EdmErrorFatalDlgC();
    ~EdmErrorFatalDlgC() override;
};
