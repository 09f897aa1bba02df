#pragma once
#include "app/services/TableMsgBoxC.h"

// Box 11372: two input points coincide.
class CheckCal1DlgC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 11372;

    CheckCal1DlgC();
    ~CheckCal1DlgC() override;
};
