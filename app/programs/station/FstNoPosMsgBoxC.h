#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 3990: no position could be computed (alarm beep; 1 ends the program).
class FstNoPosMsgBoxC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 3990;

    FstNoPosMsgBoxC();
    ~FstNoPosMsgBoxC() override;
};
