#include "app/storage/FSR3dEndC.h"

FSR3dEndC::FSR3dEndC() : FSR3dSegmentC(FS_ITEM_ALIGNMENT_END) {}

bool FSR3dEndC::write(FSOStrStreamC& out)
{
    if (!FSR3dItemC::write(out))
        return false;
    double mark = END_MARK;
    FSFieldListC list(out);
    return list.real(mark).isGood();
}

bool FSR3dEndC::read(FSIStrStreamC& in)
{
    if (!FSR3dItemC::read(in))
        return false;
    double mark = 0.0;
    FSFieldListC list(in);
    return list.real(mark).isGood();
}
