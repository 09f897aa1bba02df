#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 3890: leave and lose the results? (alarm beep; 1 leaves).
class FstExitMsgBoxC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 3890;

    FstExitMsgBoxC();
    ~FstExitMsgBoxC() override;
};
