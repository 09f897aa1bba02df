#pragma once
#include "app/programs/station/FstPointMsgBoxC.h"

// Question box 3866: leave the target out? The point id, then yes (1) and no (0).
class FstDisablePtMsgBoxC : public FstPointMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 3866;

    explicit FstDisablePtMsgBoxC(FixStringT pointId);
    ~FstDisablePtMsgBoxC() override;
};
