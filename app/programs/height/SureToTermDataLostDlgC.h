#pragma once
#include "app/services/TableMsgBoxC.h"

// Box 6380, with the alarm beep: end the hidden point and drop its
// measurements (or leave the rod settings unsaved)? Yes 1, no 0.
class SureToTermDataLostDlgC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 6380;

    SureToTermDataLostDlgC();
    ~SureToTermDataLostDlgC() override;
};
