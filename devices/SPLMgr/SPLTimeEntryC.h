#pragma once
#include "devices/SPLMgr/SPLEntryC.h"

// The local time of day as hh.mmss; writing it sets the local clock.
class SPLTimeEntryC : public SPLEntryC
{
public:
    explicit SPLTimeEntryC(unsigned short id) : SPLEntryC(id) {}
    short getValue(double& system, VALUE_RELATION relation) override;
    short setValue(double system, VALUE_RELATION relation) override;
};
