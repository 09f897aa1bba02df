#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 2260, sounding the alarm beep: five targets are measured; 1
// finishes, 0 goes on with the targets listed.
class SorMaxPointsMsgBoxC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 2260;

    SorMaxPointsMsgBoxC();
    ~SorMaxPointsMsgBoxC() override;
};
