#pragma once
#include "app/services/TableMsgBoxC.h"

// Warning box 5160, closing itself after 800 ms: the instrument height can no
// longer be changed once a target is measured.
class HgtFncInvalidDlgC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 5160;

    HgtFncInvalidDlgC();
    ~HgtFncInvalidDlgC() override;
};
