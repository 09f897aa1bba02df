#include "devices/channels/UsbPortC.h"

UsbPortC::UsbPortC()
{
    if (m_device.open(u"STM1:") == plat::Rc::Ok)
    {
        // A read takes what is pending and does not wait; the reader waits
        // before it reads.
        plat::SerialTimeoutsT t;
        t.readInterval = plat::SerialDeviceC::MAXDWORD;
        m_device.setTimeouts(t);
        m_device.configure(0, 0, 0);
    }
}

UsbPortC::~UsbPortC()
{
    m_device.close();
}

bool UsbPortC::isOpen()
{
    return m_device.isOpen();
}

bool UsbPortC::read(void* buffer, unsigned long size, unsigned long& count)
{
    count = 0;
    if (buffer == nullptr || size == 0)
        return false;
    size_t got = 0;
    bool ok = m_device.read(buffer, size, got);
    count = static_cast<unsigned long>(got);
    return ok;
}

bool UsbPortC::write(const void* buffer, unsigned long size, unsigned long& count)
{
    count = 0;
    if (buffer == nullptr || size == 0)
        return false;
    size_t taken = 0;
    bool ok = m_device.write(buffer, size, taken);
    count = static_cast<unsigned long>(taken);
    return ok && taken == size;
}

bool UsbPortC::waitForInput()
{
    if (m_device.isOpen())
    {
        plat::SerialDeviceC::WaitT w = m_device.waitForInput();
        if (w == plat::SerialDeviceC::WaitT::Input)
            return true;
        if (w == plat::SerialDeviceC::WaitT::Interrupted)
            return false;
    }
    // No function, or it went away: nothing to wait on but the stop.
    plat::waitForSingle(m_wake, NO_DEVICE_PAUSE_MS);
    return false;
}

void UsbPortC::interrupt()
{
    m_wake.set();
    m_device.interruptWait();
}

void UsbPortC::clearInterrupt()
{
    m_wake.reset();
    m_device.clearInterrupt();
}
