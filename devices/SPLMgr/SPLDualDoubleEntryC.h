#pragma once
#include "devices/SPLMgr/SPLEntryC.h"

// Two numbers: the current value and that of the last completed measurement
// (relation 23); every other relation means the current one.
class SPLDualDoubleEntryC : public SPLEntryC
{
public:
    explicit SPLDualDoubleEntryC(unsigned short id) : SPLEntryC(id) {}
    short getValue(double& system, VALUE_RELATION relation) override;
    short setValue(double system, VALUE_RELATION relation) override;

private:
    double m_current = 0.0;
    double m_measured = 0.0;
};
