#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 6920 ("EDM battery").
class EdmErrorLowBatteryDlgC : public TableMsgBoxC
{
public:
    EdmErrorLowBatteryDlgC();
    ~EdmErrorLowBatteryDlgC() override;
};
