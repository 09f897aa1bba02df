#pragma once
#include "app/programs/station/FstPointMsgBoxC.h"

// Question box 3856: measure the target again? The point id, then yes (1) and no (0).
class FstRemeasPtMsgBoxC : public FstPointMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 3856;

    explicit FstRemeasPtMsgBoxC(FixStringT pointId);
    ~FstRemeasPtMsgBoxC() override;
};
