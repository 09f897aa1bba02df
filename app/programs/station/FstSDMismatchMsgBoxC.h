#pragma once
#include "app/programs/station/FstPointMsgBoxC.h"

// Message box 3960: the faces of a repeated target differ in slope distance; shows the point id, the limit and a second text, one softkey (1).
class FstSDMismatchMsgBoxC : public FstPointMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 3960;

    FstSDMismatchMsgBoxC(FixStringT pointId, FixStringT limit, FixStringT second);
    ~FstSDMismatchMsgBoxC() override;
};
