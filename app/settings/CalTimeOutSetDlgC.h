#pragma once
#include "app/settings/CalAlarmBoxC.h"

// Message box 8190: storing the result ran out of time.
class CalTimeOutSetDlgC : public CalAlarmBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 8190;

    CalTimeOutSetDlgC();
    ~CalTimeOutSetDlgC() override;
};
