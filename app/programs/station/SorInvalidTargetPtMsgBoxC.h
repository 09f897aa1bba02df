#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 2160 with its one softkey, sounding the alarm beep: the target
// point has no plan coordinates or no usable id.
class SorInvalidTargetPtMsgBoxC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 2160;

    SorInvalidTargetPtMsgBoxC();
    ~SorInvalidTargetPtMsgBoxC() override;
};
