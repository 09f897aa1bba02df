#pragma once
#include "app/settings/CalAlarmBoxC.h"

// Message box 8175: computing or storing the result failed.
class CalResRangeDlgC : public CalAlarmBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 8175;

    CalResRangeDlgC();
    ~CalResRangeDlgC() override;
};
