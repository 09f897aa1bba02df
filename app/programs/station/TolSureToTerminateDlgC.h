#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 19475: leave the changed tolerance set without saving? The first softkey answers 1, the second 0.
class TolSureToTerminateDlgC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 19475;

    TolSureToTerminateDlgC();
    ~TolSureToTerminateDlgC() override;
};
