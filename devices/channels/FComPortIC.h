#pragma once
#include "devices/interface/ProviderSlot.h"

// The serial port of the remote-command channel, as the status pool's baud
// rate hook sets it.
class FComPortIC
{
public:
    virtual ~FComPortIC() = default;
    // Applies baud rate, data bits and parity to the open port, keeping its
    // other line settings, and keeps the three for the channel. Nothing
    // happens while the port is not open.
    virtual void setLineSettings(long baud, int dataBits, int parity) = 0;

    DUNV_PROVIDER_SLOT(FComPortIC)
};
