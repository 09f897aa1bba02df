#pragma once
#include "devices/channels/SerialPortC.h"

// The serial port of the radio module on "COM5:": 115200 baud, 8 data
// bits, no parity, read time-out 5 ms. Its writes are to go through the
// module manager's framing, which comes with the module managers; until
// then they go out as they are.
class BtmPortC : public SerialPortC
{
public:
    BtmPortC();
};
