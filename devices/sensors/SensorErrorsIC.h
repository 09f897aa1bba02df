#pragma once
#include "devices/interface/DunvTypes.h"
#include "devices/interface/ProviderSlot.h"

// The store of the sensor devices' last error codes.
class SensorErrorsIC
{
public:
    virtual ~SensorErrorsIC() = default;
    virtual short getDeviceError(TMC_SENSOR_DEVICE device, unsigned short& code) = 0;

    DUNV_PROVIDER_SLOT(SensorErrorsIC)
};
