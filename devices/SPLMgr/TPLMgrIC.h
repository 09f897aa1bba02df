#pragma once
#include "devices/interface/DunvTypes.h"
#include "devices/interface/ProviderSlot.h"

// The temporary measurement-data pool (ids 0 to 1,399).
class TPLMgrIC
{
public:
    virtual ~TPLMgrIC() = default;
    virtual short getData(unsigned short id, char*& text, double& display, double& system, SPL_UNIT& kind,
                          char& precision) = 0;
    virtual short setData(unsigned short id, const char* text, double value, SPL_UNIT kind, char precision,
                          bool fromDisplay) = 0;
    virtual short clean() = 0;

    DUNV_PROVIDER_SLOT(TPLMgrIC)
};
