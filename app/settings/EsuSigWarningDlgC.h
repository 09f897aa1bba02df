#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 1960: the signal strength cannot be read (alarm beep, closes after 1.6 s).
class EsuSigWarningDlgC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 1960;

    EsuSigWarningDlgC();
    ~EsuSigWarningDlgC() override;
};
