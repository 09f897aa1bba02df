#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 3090 without softkeys, closing itself after 800 ms: the
// station is set. Set station pushes it like a dialog.
class SstConfirmMsgBoxC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 3090;

    SstConfirmMsgBoxC();
    ~SstConfirmMsgBoxC() override;
};
