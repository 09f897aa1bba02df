#pragma once
#include "app/services/TableMsgBoxC.h"

// Box 15812, closing itself after 800 ms: the cylinder's centre was stored.
class OstRecResultC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 15812;

    OstRecResultC();
    ~OstRecResultC() override;
};
