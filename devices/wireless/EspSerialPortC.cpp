#include "devices/wireless/EspSerialPortC.h"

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

EspSerialPortC::EspSerialPortC() : SerialPortC(u"COM5:", moduleSettings(), moduleTimeouts()) {}
