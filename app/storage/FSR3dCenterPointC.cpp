#include "app/storage/FSR3dCenterPointC.h"

FSR3dCenterPointC::FSR3dCenterPointC() : FSFieldbookItemC(FS_ITEM_ROAD3D_CENTER_POINT) {}

bool FSR3dCenterPointC::fields(FSFieldListC& fields)
{
    fields.text(m_pointId).real(m_x).real(m_y).real(m_height);
    return fields.isGood();
}

bool FSR3dCenterPointC::write(FSOStrStreamC& out)
{
    if (!FSFieldbookItemC::write(out))
        return false;
    FSFieldListC list(out);
    return fields(list);
}

bool FSR3dCenterPointC::read(FSIStrStreamC& in)
{
    if (!FSFieldbookItemC::read(in))
        return false;
    FSFieldListC list(in);
    return fields(list);
}
