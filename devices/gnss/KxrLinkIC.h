#pragma once
#include <string>
#include "devices/interface/ProviderSlot.h"

// The KXR command link to the GNSS receiver.
class KxrLinkIC
{
public:
    virtual ~KxrLinkIC() = default;
    virtual short sendCommand(const std::string& text, unsigned char type, unsigned long ms) = 0;
    virtual bool waitAnswer(unsigned long ms) = 0;

    // Creates the answer event and the worker thread once (system manager's start).
    virtual bool start() { return true; }

    DUNV_PROVIDER_SLOT(KxrLinkIC)
};
