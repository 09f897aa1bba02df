#pragma once
#include "app/services/TableMsgBoxC.h"

// Box 31577 of the offsets program, closing itself after 800 ms: the result point was recorded.
class OCNRecResultC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 31577;

    OCNRecResultC();
    ~OCNRecResultC() override;
};
