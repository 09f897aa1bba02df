#pragma once
#include "app/services/TableMsgBoxC.h"

// Box 12500: the design values are set.
class Road3DStakeInfoDlgC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 12500;

    Road3DStakeInfoDlgC();
    ~Road3DStakeInfoDlgC() override;
};
