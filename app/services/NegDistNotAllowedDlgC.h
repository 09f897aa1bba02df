#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 6340 ("Distance").
class NegDistNotAllowedDlgC : public TableMsgBoxC
{
public:
    NegDistNotAllowedDlgC();
    ~NegDistNotAllowedDlgC() override;
};
