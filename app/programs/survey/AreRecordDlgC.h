#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 4975, closing itself after 800 ms: the area result has been recorded.
class AreRecordDlgC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 4975;

    AreRecordDlgC();
    ~AreRecordDlgC() override;
};
