#pragma once
#include "app/services/TableMsgBoxC.h"

// Warning box 5150, closing itself after 800 ms: five targets are listed.
class HgtWarning5DlgC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 5150;

    HgtWarning5DlgC();
    ~HgtWarning5DlgC() override;
};
