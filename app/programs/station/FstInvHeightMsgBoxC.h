#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 3920: no station height could be computed (alarm beep, 1,600 ms).
class FstInvHeightMsgBoxC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 3920;

    FstInvHeightMsgBoxC();
    ~FstInvHeightMsgBoxC() override;
};
