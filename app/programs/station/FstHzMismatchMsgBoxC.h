#pragma once
#include "app/programs/station/FstPointMsgBoxC.h"

// Message box 3940: the faces of a repeated target differ in Hz; shows the point id, the limit and a second text, one softkey (1).
class FstHzMismatchMsgBoxC : public FstPointMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 3940;

    FstHzMismatchMsgBoxC(FixStringT pointId, FixStringT limit, FixStringT second);
    ~FstHzMismatchMsgBoxC() override;
};
