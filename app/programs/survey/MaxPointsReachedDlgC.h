#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 4980 (alarm beep): the area already holds its 50 points.
class MaxPointsReachedDlgC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 4980;

    MaxPointsReachedDlgC();
    ~MaxPointsReachedDlgC() override;
};
