#pragma once
#include <cstdint>

#include "devices/interface/ProviderSlot.h"

// The status pool: 16-bit settings and modes, ids 0 to 999.
class StatusPoolIC
{
public:
    virtual ~StatusPoolIC() = default;
    virtual short getStatus(unsigned short id, short& value) = 0;
    virtual short setStatus(unsigned short id, short value) = 0;
    virtual short getStatusInfo(unsigned short id, unsigned short& maximum, bool& readable, bool& writable,
                                bool& fixed) = 0;
    // True once after a start that found the pool's files damaged and began
    // from its defaults.
    virtual bool takeResetNote() { return false; }
    // Once after an init that found the newer user file damaged and loaded
    // the older one.
    virtual bool takeLostChangeNote() { return false; }
    // A count that moves on with every change of a status that shapes how a
    // value is shown (units, decimals, directions, forms) and with every
    // load of the pool: a text formatted at one count stays right while the
    // count stands. False when the pool keeps no such count (then nothing
    // may be kept).
    virtual bool getShownSettingsGeneration(std::uint32_t& generation) const
    {
        (void)generation;
        return false;
    }

    DUNV_PROVIDER_SLOT(StatusPoolIC)
};
