/*
 * Sends a write either straight to the serial port or, while the channel's radio mode is WiFi or
 * BLE, through the channel's module send. The raw-write flag is tested before the mode, so raw
 * text bypasses the module even with a radio on.
 */
#include "devices/wireless/EspSerialPortC.h"

#include "devices/channels/BtmChannelC.h"

namespace
{
SerialSettingsT moduleSettings()
{
    SerialSettingsT s;
    s.parity = 0;
    s.dataBits = 8;
    s.baud = 115200;
    return s;
}

plat::SerialTimeoutsT moduleTimeouts()
{
    plat::SerialTimeoutsT t;
    t.readTotalConstant = 5;
    return t;
}
} // namespace

EspSerialPortC::EspSerialPortC(BtmChannelC* channel)
    : SerialPortC(u"COM5:", moduleSettings(), moduleTimeouts()), m_channel(channel)
{
}

bool EspSerialPortC::writeRaw(const void* buffer, unsigned long size, unsigned long& count)
{
    std::lock_guard<std::mutex> lock(m_writeLock);
    return SerialPortC::write(buffer, size, count);
}

bool EspSerialPortC::write(const void* buffer, unsigned long size, unsigned long& count)
{
    count = 0;
    // A port that is not usable, or nothing to write: the base pauses
    // 10,000 ms on the current clock and fails.
    if (!isOpen() || buffer == nullptr || size == 0)
        return SerialPortC::write(buffer, size, count);
    if (m_channel == nullptr || m_channel->isRawWrite())
        return writeRaw(buffer, size, count);
    // Read once, so the mode tested is the mode passed on. m_writeLock is not held here, so
    // writeRaw can be called from within sendThroughModule without deadlock.
    const int mode = m_channel->getRadioMode();
    if (mode == BtmChannelC::RADIO_WIFI || mode == BtmChannelC::RADIO_BLE)
        return m_channel->sendThroughModule(mode, buffer, size, count);
    return writeRaw(buffer, size, count);
}
