#pragma once
#include "app/services/TableMsgBoxC.h"

// Box 11111: no distance has been measured.
class CheckDist1DlgC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 11111;

    CheckDist1DlgC();
    ~CheckDist1DlgC() override;
};
