#pragma once
#include "devices/channels/ComPortC.h"
#include "platform/SerialDeviceC.h"
#include "platform/SyncEventC.h"

// The USB serial function "STM1:", opened when the port is made; present
// only while the function is active. open, close and purge keep the base
// behaviour. Its reader waits for input with waitForInput in place of the
// driver's read event; without a device that wait pauses like a port that
// is not open.
class UsbPortC : public ComPortC
{
public:
    static constexpr uint32_t NO_DEVICE_PAUSE_MS = 10000;

    UsbPortC();
    ~UsbPortC() override;

    bool isOpen() override;
    // One read of what is pending, one write of the whole buffer; false
    // without a device, without a buffer or for a size of 0.
    bool read(void* buffer, unsigned long size, unsigned long& count) override;
    bool write(const void* buffer, unsigned long size, unsigned long& count) override;
    bool waitForInput() override;
    void interrupt() override;
    void clearInterrupt() override;

private:
    plat::SerialDeviceC m_device;
    plat::SyncEventC m_wake{true, false};
};
