#pragma once
#include "devices/interface/TSEventC.h"

// A key of the instrument keyboard (DEVICE_KEY_CODE).
class DUNV_API TSKeyEventC : public TSEventC
{
public:
    explicit TSKeyEventC(unsigned short keyCode);
    ~TSKeyEventC() override;

    unsigned short GetKeyCode() const override;
    TSEventC* Clone() const override;

private:
    unsigned short m_keyCode;
};
