#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 3910: all five targets are used (alarm beep, 800 ms).
class FstMaxPntsMsgBoxC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 3910;

    FstMaxPntsMsgBoxC();
    ~FstMaxPntsMsgBoxC() override;
};
