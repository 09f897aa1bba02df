#pragma once
#include "app/services/TableMsgBoxC.h"

// Box 12515: only positive values are accepted.
class Road3DOnlyPosValuesDlgC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 12515;

    Road3DOnlyPosValuesDlgC();
    ~Road3DOnlyPosValuesDlgC() override;
};
