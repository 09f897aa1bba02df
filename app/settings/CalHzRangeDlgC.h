#pragma once
#include "app/settings/CalAlarmBoxC.h"

// Message box 8165: the horizontal angle lies outside the range of the procedure.
class CalHzRangeDlgC : public CalAlarmBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 8165;

    CalHzRangeDlgC();
    ~CalHzRangeDlgC() override;
};
