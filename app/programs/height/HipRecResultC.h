#pragma once
#include "app/services/TableMsgBoxC.h"

// Box 3255, closing itself after 800 ms: the hidden point is recorded.
class HipRecResultC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 3255;

    HipRecResultC();
    ~HipRecResultC() override;
};
