#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 4990 (alarm beep): an area needs at least 3 points to be recorded.
class AreLackPointsDlgC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 4990;

    AreLackPointsDlgC();
    ~AreLackPointsDlgC() override;
};
