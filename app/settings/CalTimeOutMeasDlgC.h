#pragma once
#include "app/settings/CalAlarmBoxC.h"

// Message box 8185: face II came after the time limit.
class CalTimeOutMeasDlgC : public CalAlarmBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 8185;

    CalTimeOutMeasDlgC();
    ~CalTimeOutMeasDlgC() override;
};
