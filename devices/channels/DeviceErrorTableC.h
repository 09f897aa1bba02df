#pragma once
#include <atomic>
#include <cstdint>

#include "devices/interface/DunvTypes.h"
#include "devices/sensors/SensorErrorsIC.h"

// The last error code of each sensor device (TMC_SENSOR_DEVICE 0 to 4; 2 is
// the EDM). Written by the sensor threads, read by the application thread;
// each entry is one 16-bit store.
class DeviceErrorTableC : public SensorErrorsIC
{
public:
    static constexpr int DEVICE_COUNT = 5;
    static constexpr short RC_OK = 0;
    static constexpr short RC_NO_DEVICE = 2;

    // Created on first use; installs itself as the SensorErrorsIC provider
    // when that slot is empty.
    static DeviceErrorTableC* getInstance();
    static void destroyInstance();

    // 2 for a device above 4; the code is then untouched.
    short getDeviceError(TMC_SENSOR_DEVICE device, unsigned short& code) override;
    short setDeviceError(TMC_SENSOR_DEVICE device, unsigned short code) override;

private:
    DeviceErrorTableC() = default;

    std::atomic<uint16_t> m_codes[DEVICE_COUNT] = {};
};

short getDeviceError(TMC_SENSOR_DEVICE device, unsigned short& code);
short setDeviceError(TMC_SENSOR_DEVICE device, unsigned short code);
