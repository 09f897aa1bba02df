#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 2170, sounding the alarm beep: leave the set orientation with
// targets measured? 1 leaves.
class SorExitMsgBoxC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 2170;

    SorExitMsgBoxC();
    ~SorExitMsgBoxC() override;
};
