#pragma once
#include "devices/SPLMgr/SPLEntryC.h"

// The serial number, read from the factory block of the data flash at each
// read; writes are accepted and ignored.
class SPLSerialNumberEntryC : public SPLEntryC
{
public:
    explicit SPLSerialNumberEntryC(unsigned short id) : SPLEntryC(id) {}
    short getValue(double& system, VALUE_RELATION relation) override;
    short setValue(double system, VALUE_RELATION relation) override;
};
