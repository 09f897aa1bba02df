#include "app/storage/FSR3dCurveC.h"

FSR3dCurveC::FSR3dCurveC() : FSR3dSegmentC(FS_ITEM_ALIGNMENT_CURVE) {}

FSR3dCurveC::FSR3dCurveC(const FSR3dPointC& start, const FSR3dPointC& end, double length, double radius)
    : FSR3dSegmentC(FS_ITEM_ALIGNMENT_CURVE, start, end, length), m_radius(radius)
{
}

bool FSR3dCurveC::write(FSOStrStreamC& out)
{
    if (!FSR3dSegmentC::write(out))
        return false;
    FSFieldListC list(out);
    return list.real(m_radius).isGood();
}

bool FSR3dCurveC::read(FSIStrStreamC& in)
{
    if (!FSR3dSegmentC::read(in))
        return false;
    FSFieldListC list(in);
    return list.real(m_radius).isGood();
}
