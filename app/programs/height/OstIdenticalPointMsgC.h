#pragma once
#include "app/services/TableMsgBoxC.h"

// Box 15815, closing itself after 800 ms: the two tangent directions
// are too close to tell a cylinder apart.
class OstIdenticalPointMsgC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 15815;

    OstIdenticalPointMsgC();
    ~OstIdenticalPointMsgC() override;
};
