#include "app/storage/FSR3dCenterPointResultC.h"

FSR3dCenterPointResultC::FSR3dCenterPointResultC() : FSFieldbookItemC(FS_ITEM_ROAD3D_CENTER_RESULT) {}

bool FSR3dCenterPointResultC::fields(FSFieldListC& fields)
{
    fields.real(m_deltaX).real(m_deltaY).real(m_deltaHeight);
    return fields.isGood();
}

bool FSR3dCenterPointResultC::write(FSOStrStreamC& out)
{
    if (!FSFieldbookItemC::write(out))
        return false;
    FSFieldListC list(out);
    return fields(list);
}

bool FSR3dCenterPointResultC::read(FSIStrStreamC& in)
{
    if (!FSFieldbookItemC::read(in))
        return false;
    FSFieldListC list(in);
    return fields(list);
}
