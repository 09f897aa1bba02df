#pragma once
#include "app/services/TableMsgBoxC.h"

// Box 12675: the gradient is not accepted.
class Road3DInclOutOfRangeDlgC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 12675;

    Road3DInclOutOfRangeDlgC();
    ~Road3DInclOutOfRangeDlgC() override;
};
