#include "devices/channels/SerialPortC.h"

#include "platform/DebugOutput.h"
#include "platform/Text.h"

namespace
{
const char* const SERIALPORT_SOURCE = "devices/channels/SerialPortC.cpp";
const char* const SERIALPORT_CATEGORY = "SerialPortC";
} // namespace

SerialPortC::SerialPortC(const char16_t* deviceName, const SerialSettingsT& settings,
                         const plat::SerialTimeoutsT& timeouts, int readEnd)
    : m_timeouts(timeouts), m_readEnd(readEnd), m_name(deviceName != nullptr ? deviceName : u""), m_settings(settings)
{
}

SerialPortC::~SerialPortC()
{
    close();
}

bool SerialPortC::open()
{
    if (m_open.load())
        return true;
    plat::Rc rc = m_device.open(m_name);
    if (rc != plat::Rc::Ok)
    {
        plat::debugOutput(SERIALPORT_SOURCE, SERIALPORT_CATEGORY, "open %s failed: %s\n", plat::utf16ToUtf8(m_name).c_str(),
                          plat::rcName(rc));
        return false;
    }
    m_device.setTimeouts(m_timeouts);
    m_device.setReadEnd(m_readEnd);
    m_device.purge();
    SerialSettingsT s = settings();
    rc = m_device.configure(s.baud, s.dataBits, s.parity);
    if (rc != plat::Rc::Ok)
    {
        plat::debugOutput(SERIALPORT_SOURCE, SERIALPORT_CATEGORY, "line settings of %s refused: %s\n",
                          plat::utf16ToUtf8(m_name).c_str(), plat::rcName(rc));
        m_device.close();
        return false;
    }
    m_device.setDtr(true);
    clearInterrupt();
    m_open.store(true);
    return true;
}

bool SerialPortC::close()
{
    if (!m_open.exchange(false))
        return false;
    m_device.setDtr(false);
    m_device.purge();
    m_device.close();
    return true;
}

bool SerialPortC::isOpen()
{
    return m_open.load();
}

bool SerialPortC::pause()
{
    return plat::waitForSingle(m_wake, NOT_OPEN_PAUSE_MS) == plat::WAIT_TIMEOUT;
}

bool SerialPortC::read(void* buffer, unsigned long size, unsigned long& count)
{
    count = 0;
    if (!m_open.load())
    {
        pause();
        return false;
    }
    size_t got = 0;
    bool ok = m_device.read(buffer, size, got);
    count = static_cast<unsigned long>(got);
    return ok;
}

bool SerialPortC::write(const void* buffer, unsigned long size, unsigned long& count)
{
    count = 0;
    if (!m_open.load() || buffer == nullptr || size == 0)
    {
        pause();
        return false;
    }
    const auto* bytes = static_cast<const unsigned char*>(buffer);
    while (count < size)
    {
        size_t taken = 0;
        // A call that takes nothing ran into its time-out: the peer does not
        // read. Give up instead of trying for ever.
        if (!m_device.write(bytes + count, size - count, taken) || taken == 0)
            return false;
        count += static_cast<unsigned long>(taken);
    }
    return true;
}

bool SerialPortC::purge()
{
    return m_open.load() && m_device.purge();
}

bool SerialPortC::waitForInput()
{
    if (!m_open.load())
        return true; // the read pauses
    switch (m_device.waitForInput())
    {
    case plat::SerialDeviceC::WaitT::Input:
        return true;
    case plat::SerialDeviceC::WaitT::Interrupted:
        return false;
    case plat::SerialDeviceC::WaitT::Failed:
        break;
    }
    // Nothing will come from a device that hung up; try again later.
    pause();
    return false;
}

void SerialPortC::interrupt()
{
    m_wake.set();
    m_device.interruptWait();
}

void SerialPortC::clearInterrupt()
{
    m_wake.reset();
    m_device.clearInterrupt();
}

bool SerialPortC::setLineSettings(uint32_t baud, uint8_t dataBits, uint8_t parity)
{
    if (!m_open.load())
        return false;
    if (m_device.configure(baud, dataBits, parity) != plat::Rc::Ok)
        return false;
    std::lock_guard<std::mutex> lock(m_settingsLock);
    m_settings = {parity, dataBits, baud};
    return true;
}

SerialSettingsT SerialPortC::settings() const
{
    std::lock_guard<std::mutex> lock(m_settingsLock);
    return m_settings;
}
