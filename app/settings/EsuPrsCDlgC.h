#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 1910: this prism type's constant is fixed (alarm beep, closes after 1.6 s).
class EsuPrsCDlgC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 1910;

    EsuPrsCDlgC();
    ~EsuPrsCDlgC() override;
};
