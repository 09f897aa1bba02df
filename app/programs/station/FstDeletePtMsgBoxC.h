#pragma once
#include "app/programs/station/FstPointMsgBoxC.h"

// Question box 3861: delete the target? The point id, then yes (1) and no (0).
class FstDeletePtMsgBoxC : public FstPointMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 3861;

    explicit FstDeletePtMsgBoxC(FixStringT pointId);
    ~FstDeletePtMsgBoxC() override;
};
