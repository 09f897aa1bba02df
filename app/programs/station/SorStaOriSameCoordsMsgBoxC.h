#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 2150 without softkeys, closing itself after 800 ms: the
// backsight lies on the station's position.
class SorStaOriSameCoordsMsgBoxC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 2150;

    SorStaOriSameCoordsMsgBoxC();
    ~SorStaOriSameCoordsMsgBoxC() override;
};
