#pragma once
#include "app/services/TableMsgBoxC.h"

// Box 5145, closing itself after 800 ms: the station height is set.
class HgtWarning4DlgC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 5145;

    HgtWarning4DlgC();
    ~HgtWarning4DlgC() override;
};
