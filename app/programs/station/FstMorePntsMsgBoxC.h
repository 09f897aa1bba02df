#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 3980: too few observations for the computation (alarm beep twice, 800 ms).
class FstMorePntsMsgBoxC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 3980;

    FstMorePntsMsgBoxC();
    ~FstMorePntsMsgBoxC() override;
};
