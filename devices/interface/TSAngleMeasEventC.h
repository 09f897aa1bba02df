#pragma once
#include "devices/interface/TSEventC.h"

// An angle measurement is done. Not queued: it raises the measurement flag.
class DUNV_API TSAngleMeasEventC : public TSEventC
{
public:
    TSAngleMeasEventC();
    ~TSAngleMeasEventC() override;

    TSEventC* Clone() const override;
};
