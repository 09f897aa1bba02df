#pragma once
#include "app/services/TableMsgBoxC.h"

// Box 11095: the result was recorded; closes itself after 800 ms.
class COGORecordDlgC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 11095;

    COGORecordDlgC();
    ~COGORecordDlgC() override;
};
