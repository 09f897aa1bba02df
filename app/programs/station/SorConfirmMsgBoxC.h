#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 2140 without softkeys, closing itself after 800 ms: the
// orientation is set.
class SorConfirmMsgBoxC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 2140;

    SorConfirmMsgBoxC();
    ~SorConfirmMsgBoxC() override;
};
