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

    // Used by the pools. Until the sensor manager implements them: nothing
    // queued, no measurement error, the angle not set.
    virtual short queueEdmText(const char* text, int replySlot)
    {
        (void)text;
        (void)replySlot;
        return DEV_RC_FAILED;
    }
    // The result code of the last distance (distance true) or angle measurement.
    virtual void getSensorState(short& code, bool distance)
    {
        (void)distance;
        code = 0;
    }
    virtual short setHzAngle(double angle)
    {
        (void)angle;
        return DEV_RC_FAILED;
    }

    // Life cycle as the system manager drives it. A manager without work
    // there keeps the defaults; destroy frees the manager and empties its slot.
    virtual bool init() { return true; }
    virtual void destroy() {}

    DUNV_PROVIDER_SLOT(TMCMgrIC)
};
