#pragma once
#include <mutex>

#include "devices/channels/SerialPortC.h"

class BtmChannelC;

// The serial port of the ESP32 module on "COM5:": 115200 baud, 8 data bits,
// no parity, read time-out 5 ms. One port carries the AT dialogue and the
// peers' data: while the channel's radio mode is WiFi or BLE a write is a
// reply to the peer and goes out through the module; AT text (the raw-write
// flag set) and writes without a radio go out unchanged.
class EspSerialPortC : public SerialPortC
{
public:
    explicit EspSerialPortC(BtmChannelC* channel = nullptr);

    bool write(const void* buffer, unsigned long size, unsigned long& count) override;
    // All bytes unchanged; false when the port takes nothing.
    bool writeRaw(const void* buffer, unsigned long size, unsigned long& count);

private:
    BtmChannelC* m_channel;
    // Whole writes: a reply's send command never splits an AT command.
    std::mutex m_writeLock;
};
