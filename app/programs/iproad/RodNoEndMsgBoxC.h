#pragma once
#include "app/services/TableMsgBoxC.h"

// Box 31319: an end point must lie beyond the last principal point.
class RodNoEndMsgBoxC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 31319;

    RodNoEndMsgBoxC();
    ~RodNoEndMsgBoxC() override;
};
