#pragma once
#include "app/settings/CalAlarmBoxC.h"

// Message box 8170: storing a face failed.
class CalMeasFailedDlgC : public CalAlarmBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 8170;

    CalMeasFailedDlgC();
    ~CalMeasFailedDlgC() override;
};
