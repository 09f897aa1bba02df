#pragma once
#include "devices/SPLMgr/SPLEntryC.h"

// One number; every relation reads and writes it.
class SPLDoubleEntryC : public SPLEntryC
{
public:
    explicit SPLDoubleEntryC(unsigned short id) : SPLEntryC(id) {}
    short getValue(double& system, VALUE_RELATION relation) override;
    short setValue(double system, VALUE_RELATION relation) override;

private:
    double m_value = 0.0;
};
