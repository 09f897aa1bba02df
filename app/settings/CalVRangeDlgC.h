#pragma once
#include "app/settings/CalAlarmBoxC.h"

// Message box 8160: the vertical angle lies outside the range of the procedure.
class CalVRangeDlgC : public CalAlarmBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 8160;

    CalVRangeDlgC();
    ~CalVRangeDlgC() override;
};
