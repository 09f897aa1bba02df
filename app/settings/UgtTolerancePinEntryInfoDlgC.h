#pragma once
#include "app/settings/PinEntryInfoDlgC.h"

// The same box 1775 after a wrong tolerance PIN.
class UgtTolerancePinEntryInfoDlgC : public PinEntryInfoDlgC
{
public:
    UgtTolerancePinEntryInfoDlgC();
    ~UgtTolerancePinEntryInfoDlgC() override;
};
