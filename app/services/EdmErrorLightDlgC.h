#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 6820 ("EDM light").
class EdmErrorLightDlgC : public TableMsgBoxC
{
public:
    EdmErrorLightDlgC();
    ~EdmErrorLightDlgC() override;
};
