#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 4310, closing itself after 800 ms: the staked point was recorded.
class StoRecordDlgC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 4310;

    StoRecordDlgC();
    ~StoRecordDlgC() override;
};
