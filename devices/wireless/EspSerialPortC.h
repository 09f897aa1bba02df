#pragma once
#include "devices/channels/SerialPortC.h"

// The serial port of the ESP32 module on "COM5:": 115200 baud, 8 data bits,
// no parity, read time-out 5 ms. AT text reaches it through
// BTEspMgr::writeCommand.
class EspSerialPortC : public SerialPortC
{
public:
    EspSerialPortC();
};
