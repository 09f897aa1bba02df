#include "app/storage/FSR2dCenterPointC.h"

FSR2dCenterPointC::FSR2dCenterPointC() : FSFieldbookItemC(FS_ITEM_ROAD2D_CENTER_POINT) {}

bool FSR2dCenterPointC::fields(FSFieldListC& fields)
{
    fields.text(m_pointId).real(m_easting).real(m_northing).real(m_height);
    return fields.isGood();
}

bool FSR2dCenterPointC::write(FSOStrStreamC& out)
{
    if (!FSFieldbookItemC::write(out))
        return false;
    FSFieldListC list(out);
    return fields(list);
}

bool FSR2dCenterPointC::read(FSIStrStreamC& in)
{
    if (!FSFieldbookItemC::read(in))
        return false;
    FSFieldListC list(in);
    return fields(list);
}
