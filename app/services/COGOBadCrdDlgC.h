#pragma once
#include "app/services/TableMsgBoxC.h"

// Box 11100: a point has no usable coordinates.
class COGOBadCrdDlgC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 11100;

    COGOBadCrdDlgC();
    ~COGOBadCrdDlgC() override;
};
