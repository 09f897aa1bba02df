#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 3885: the station point id cannot be used; closes itself after 800 ms.
class FstInvDataMsgBoxC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 3885;

    FstInvDataMsgBoxC();
    ~FstInvDataMsgBoxC() override;
};
