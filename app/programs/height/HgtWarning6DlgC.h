#pragma once
#include "app/services/TableMsgBoxC.h"

// Warning box 5155, closing itself after 800 ms: the point chosen as target
// or backsight is the station itself.
class HgtWarning6DlgC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 5155;

    HgtWarning6DlgC();
    ~HgtWarning6DlgC() override;
};
