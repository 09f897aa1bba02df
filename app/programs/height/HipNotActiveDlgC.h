#pragma once
#include "app/services/TableMsgBoxC.h"

// Box 3260, with the alarm beep and closing itself after 1600 ms: the
// hidden point is not offered in the program that runs.
class HipNotActiveDlgC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 3260;

    HipNotActiveDlgC();
    ~HipNotActiveDlgC() override;
};
