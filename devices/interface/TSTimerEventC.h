#pragma once
#include "devices/interface/TSEventC.h"

// An event timer of slot 1 to 10 expired.
class DUNV_API TSTimerEventC : public TSEventC
{
public:
    explicit TSTimerEventC(unsigned short timerId);
    ~TSTimerEventC() override;
    // Copies the timer id only.
    TSTimerEventC& operator=(const TSTimerEventC& other);

    unsigned short GetTimerId() const override;
    TSEventC* Clone() const override;

private:
    unsigned short m_timerId;
};
