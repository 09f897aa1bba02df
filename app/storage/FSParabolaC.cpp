#include "app/storage/FSParabolaC.h"

FSParabolaC::FSParabolaC() : FSR3dSegmentC(FS_ITEM_ALIGNMENT_PARABOLA) {}

FSParabolaC::FSParabolaC(const FSR3dPointC& start, const FSR3dPointC& end, double length, double parameter)
    : FSR3dSegmentC(FS_ITEM_ALIGNMENT_PARABOLA, start, end, length), m_parameter(parameter)
{
}

bool FSParabolaC::write(FSOStrStreamC& out)
{
    if (!FSR3dSegmentC::write(out))
        return false;
    FSFieldListC list(out);
    return list.real(m_parameter).isGood();
}

bool FSParabolaC::read(FSIStrStreamC& in)
{
    if (!FSR3dSegmentC::read(in))
        return false;
    FSFieldListC list(in);
    return list.real(m_parameter).isGood();
}
