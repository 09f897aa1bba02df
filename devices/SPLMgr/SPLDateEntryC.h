#pragma once
#include "devices/SPLMgr/SPLEntryC.h"

// The local date as mm.dd; writing it sets the local clock.
class SPLDateEntryC : public SPLEntryC
{
public:
    explicit SPLDateEntryC(unsigned short id) : SPLEntryC(id) {}
    short getValue(double& system, VALUE_RELATION relation) override;
    short setValue(double system, VALUE_RELATION relation) override;
};
