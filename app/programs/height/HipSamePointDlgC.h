#pragma once
#include "app/services/TableMsgBoxC.h"

// Box 3250, with the alarm beep and closing itself after 800 ms (or on its
// one softkey): the two reflectors were measured 0.03 m apart or less.
class HipSamePointDlgC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 3250;

    HipSamePointDlgC();
    ~HipSamePointDlgC() override;
};
