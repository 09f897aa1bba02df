#pragma once
#include "app/programs/station/FstPointMsgBoxC.h"

// Question box 3871: take the target in again? The point id, then yes (1) and no (0).
class FstEnablePtMsgBoxC : public FstPointMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 3871;

    explicit FstEnablePtMsgBoxC(FixStringT pointId);
    ~FstEnablePtMsgBoxC() override;
};
