#pragma once
#include "app/programs/station/FstPointMsgBoxC.h"

// Message box 3950: the faces of a repeated target differ in V; shows the point id, the limit and a second text, one softkey (1).
class FstVMismatchMsgBoxC : public FstPointMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 3950;

    FstVMismatchMsgBoxC(FixStringT pointId, FixStringT limit, FixStringT second);
    ~FstVMismatchMsgBoxC() override;
};
