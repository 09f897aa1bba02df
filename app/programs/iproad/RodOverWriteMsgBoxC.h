#pragma once
#include "app/services/TableMsgBoxC.h"

// Box 31272: a point of the same name is stored; only the first button
// (answer 1) lets the caller replace it.
class RodOverWriteMsgBoxC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 31272;

    RodOverWriteMsgBoxC();
    ~RodOverWriteMsgBoxC() override;
};
