#pragma once
#include "app/services/TableMsgBoxC.h"

// Box 15813, closing itself after 800 ms: the tangents lie half a turn or
// more apart clockwise from left to right, so no cylinder lies between them.
class OstNotPosC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 15813;

    OstNotPosC();
    ~OstNotPosC() override;
};
