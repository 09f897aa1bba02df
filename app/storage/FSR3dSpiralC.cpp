#include "app/storage/FSR3dSpiralC.h"

FSR3dSpiralC::FSR3dSpiralC() : FSR3dSegmentC(FS_ITEM_ALIGNMENT_SPIRAL) {}

FSR3dSpiralC::FSR3dSpiralC(const FSR3dPointC& start, const FSR3dPointC& end, double length, double startRadius,
                           double endRadius)
    : FSR3dSegmentC(FS_ITEM_ALIGNMENT_SPIRAL, start, end, length), m_startRadius(startRadius), m_endRadius(endRadius)
{
}

bool FSR3dSpiralC::write(FSOStrStreamC& out)
{
    if (!FSR3dSegmentC::write(out))
        return false;
    FSFieldListC list(out);
    return list.real(m_startRadius).real(m_endRadius).isGood();
}

bool FSR3dSpiralC::read(FSIStrStreamC& in)
{
    if (!FSR3dSegmentC::read(in))
        return false;
    FSFieldListC list(in);
    return list.real(m_startRadius).real(m_endRadius).isGood();
}
