#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 2180, closing itself after 800 ms: no measured target to
// orient on.
class SorNoDataMeasMsgBoxC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 2180;

    SorNoDataMeasMsgBoxC();
    ~SorNoDataMeasMsgBoxC() override;
};
