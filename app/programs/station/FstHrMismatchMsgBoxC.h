#pragma once
#include "app/programs/station/FstPointMsgBoxC.h"

// Message box 3970: the faces of a repeated target differ in target height; shows the point id, the limit and a second text, one softkey (1).
class FstHrMismatchMsgBoxC : public FstPointMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 3970;

    FstHrMismatchMsgBoxC(FixStringT pointId, FixStringT limit, FixStringT second);
    ~FstHrMismatchMsgBoxC() override;
};
