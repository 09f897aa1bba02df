#pragma once
#include "devices/SPLMgr/SPLEntryC.h"

// The local year; writing it sets the local clock.
class SPLYearEntryC : public SPLEntryC
{
public:
    explicit SPLYearEntryC(unsigned short id) : SPLEntryC(id) {}
    short getValue(double& system, VALUE_RELATION relation) override;
    short setValue(double system, VALUE_RELATION relation) override;
};
