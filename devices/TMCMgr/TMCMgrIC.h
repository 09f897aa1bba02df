#pragma once
#include "devices/interface/DunvTypes.h"
#include "devices/interface/ProviderSlot.h"

// The measurement (sensor) manager as the device-services interface calls it.
class TMCMgrIC
{
public:
    virtual ~TMCMgrIC() = default;
    virtual short measDist(TMC_MEASURE_PRG program, bool wait) = 0;
    virtual short waitOnDist(long ms) = 0;
    virtual short measAngle() = 0;
    virtual short measIncl(double& first, double& second) = 0;
    virtual short offsetDist(bool store, double a, double b, double c) = 0;
    virtual void requestEdmVersion() = 0;
    virtual void setElectricBubbleMode(bool on) = 0;

    DUNV_PROVIDER_SLOT(TMCMgrIC)
};
