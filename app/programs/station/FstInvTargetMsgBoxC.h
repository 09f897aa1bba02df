#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 3900: the entered target cannot be used (alarm beep, 800 ms).
class FstInvTargetMsgBoxC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 3900;

    FstInvTargetMsgBoxC();
    ~FstInvTargetMsgBoxC() override;
};
