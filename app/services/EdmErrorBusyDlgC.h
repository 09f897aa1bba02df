#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 6900 ("EDM busy").
class EdmErrorBusyDlgC : public TableMsgBoxC
{
public:
    EdmErrorBusyDlgC();
    ~EdmErrorBusyDlgC() override;
};
