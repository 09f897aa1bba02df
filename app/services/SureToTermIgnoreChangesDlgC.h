#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 6370: leave and drop the changes (answer 1) or stay (0); alarm beep.
class SureToTermIgnoreChangesDlgC : public TableMsgBoxC
{
public:
    SureToTermIgnoreChangesDlgC();
    ~SureToTermIgnoreChangesDlgC() override;
};
