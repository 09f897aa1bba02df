#pragma once
#include "app/services/TableMsgBoxC.h"

// Box 11105: the calculation is not possible.
class COGOCalDlgC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 11105;

    COGOCalDlgC();
    ~COGOCalDlgC() override;
};
