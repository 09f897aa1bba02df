#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 19470: the tolerances are set; it closes by itself after 1,000 ms.
class TolTolerancesSetDlgC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 19470;

    TolTolerancesSetDlgC();
    ~TolTolerancesSetDlgC() override;
};
