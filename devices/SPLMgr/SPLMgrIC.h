#pragma once
#include "devices/interface/DunvTypes.h"
#include "devices/interface/ProviderSlot.h"

// The system-value pools. Caller kind 1 is an outside caller (through the
// device-services interface), 2 a caller inside the library.
class SPLMgrIC
{
public:
    enum CallerKindT : int
    {
        CALLER_OUTSIDE = 1,
        CALLER_INSIDE = 2,
    };

    virtual ~SPLMgrIC() = default;
    virtual short getSysValue(unsigned short id, double& display, double& system, int callerKind,
                              VALUE_RELATION relation) = 0;
    virtual short setSysValue(unsigned short id, double value, bool convert, int callerKind,
                              VALUE_RELATION relation) = 0;
    virtual short setHzAngle(double value, bool convert) = 0;
    virtual short getSysInfo(unsigned short id, SPL_UNIT& unit, bool& measured, bool& readable, bool& writable,
                             char& precision, int callerKind) = 0;
    virtual short getSysAscii(unsigned short id, char* text, int callerKind) = 0;
    virtual short setSysAscii(unsigned short id, const char* text, int callerKind) = 0;
    // The constant of the current prism type relative to the standard one
    // (metres); 5 when it cannot be read.
    virtual short getPrismConstant(double& value)
    {
        (void)value;
        return 5;
    }
    // True once after a start that found the pool's files damaged and began
    // from its defaults.
    virtual bool takeResetNote() { return false; }
    // Once after an init that found the newer user file damaged and loaded
    // the older one.
    virtual bool takeLostChangeNote() { return false; }
    // Writes the changed values to the pool's files now, as the system
    // tick does every 10 s; a pool without files answers 0.
    virtual short saveNow() { return 0; }

    DUNV_PROVIDER_SLOT(SPLMgrIC)
};
