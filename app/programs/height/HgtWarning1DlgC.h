#pragma once
#include "app/services/TableMsgBoxC.h"

// Warning box 5130, closing itself after 800 ms: the station has no usable id
// or instrument height; the height transfer ends after it.
class HgtWarning1DlgC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 5130;

    HgtWarning1DlgC();
    ~HgtWarning1DlgC() override;
};
