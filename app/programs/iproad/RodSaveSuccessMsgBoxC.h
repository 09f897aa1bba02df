#pragma once
#include "app/services/TableMsgBoxC.h"

// Box 31279: the point was saved; no buttons, it closes itself after
// 500 ms (answer 0), escape closes it earlier.
class RodSaveSuccessMsgBoxC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 31279;

    RodSaveSuccessMsgBoxC();
    ~RodSaveSuccessMsgBoxC() override;
};
