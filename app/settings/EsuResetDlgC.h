#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 1990: reset the EDM settings to their defaults? (1 resets).
class EsuResetDlgC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 1990;

    EsuResetDlgC();
    ~EsuResetDlgC() override;
};
