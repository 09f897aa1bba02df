#pragma once
#include "devices/interface/TSEventC.h"

// A tap, at the position the host reported. Internal to the library.
class TSTouchEventC : public TSEventC
{
public:
    TSTouchEventC(unsigned short x, unsigned short y);
    ~TSTouchEventC() override;

    void GetTouchCode(unsigned short& x, unsigned short& y) const override;
    TSEventC* Clone() const override;

private:
    unsigned short m_x;
    unsigned short m_y;
};
