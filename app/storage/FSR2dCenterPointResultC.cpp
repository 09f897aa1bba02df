#include "app/storage/FSR2dCenterPointResultC.h"

FSR2dCenterPointResultC::FSR2dCenterPointResultC() : FSFieldbookItemC(FS_ITEM_ROAD2D_CENTER_RESULT) {}

bool FSR2dCenterPointResultC::fields(FSFieldListC& fields)
{
    fields.real(m_easting).real(m_northing).real(m_height);
    return fields.isGood();
}

bool FSR2dCenterPointResultC::write(FSOStrStreamC& out)
{
    if (!FSFieldbookItemC::write(out))
        return false;
    FSFieldListC list(out);
    return fields(list);
}

bool FSR2dCenterPointResultC::read(FSIStrStreamC& in)
{
    if (!FSFieldbookItemC::read(in))
        return false;
    FSFieldListC list(in);
    return fields(list);
}
