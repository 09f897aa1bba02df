#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 3650: several job points have the entered id; closes itself after 800 ms.
class FstMorePointMsgBoxC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 3650;

    FstMorePointMsgBoxC();
    ~FstMorePointMsgBoxC() override;
};
