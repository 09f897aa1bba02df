#pragma once
#include "devices/SPLMgr/SPLEntryC.h"

// The prism constant of the selected prism (status 130); the stored value
// is the user-defined constant of types 0 and 8.
class SPLPrismConstantEntryC : public SPLEntryC
{
public:
    explicit SPLPrismConstantEntryC(unsigned short id) : SPLEntryC(id) {}
    short getValue(double& system, VALUE_RELATION relation) override;
    short setValue(double system, VALUE_RELATION relation) override;

private:
    double m_value = 0.0;
};
