#pragma once
#include "app/services/TableMsgBoxC.h"

// Box 31302: the stake chainage lies outside the road.
class RodOutRangeMsgBoxC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 31302;

    RodOutRangeMsgBoxC();
    ~RodOutRangeMsgBoxC() override;
};
