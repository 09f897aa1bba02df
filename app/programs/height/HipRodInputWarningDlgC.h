#pragma once
#include "app/services/TableMsgBoxC.h"

// Box 3265, with the alarm beep and closing itself after 1600 ms: a rod
// value out of its range or out of order.
class HipRodInputWarningDlgC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 3265;

    HipRodInputWarningDlgC();
    ~HipRodInputWarningDlgC() override;
};
