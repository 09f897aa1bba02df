#pragma once
#include "app/services/TableMsgBoxC.h"

// Warning box 5135 (alarm beep, one softkey): the target has no usable id,
// no known height, or the reflector height is negative.
class HgtWarning2DlgC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 5135;

    HgtWarning2DlgC();
    ~HgtWarning2DlgC() override;
};
