#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 6320 ("Quit").
class SureToTerminateDlgC : public TableMsgBoxC
{
public:
    SureToTerminateDlgC();
    ~SureToTerminateDlgC() override;
};
