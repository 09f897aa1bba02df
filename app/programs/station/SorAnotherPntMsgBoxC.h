#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 2270: measure another target? 0 finishes.
class SorAnotherPntMsgBoxC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 2270;

    SorAnotherPntMsgBoxC();
    ~SorAnotherPntMsgBoxC() override;
};
