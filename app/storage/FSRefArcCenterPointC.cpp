#include "app/storage/FSRefArcCenterPointC.h"

FSRefArcCenterPointC::FSRefArcCenterPointC() : FSFieldbookItemC(FS_ITEM_REF_ARC_CENTER_POINT) {}

bool FSRefArcCenterPointC::fields(FSFieldListC& fields)
{
    fields.text(m_pointId).real(m_easting).real(m_northing).real(m_height);
    return fields.isGood();
}

bool FSRefArcCenterPointC::write(FSOStrStreamC& out)
{
    if (!FSFieldbookItemC::write(out))
        return false;
    FSFieldListC list(out);
    return fields(list);
}

bool FSRefArcCenterPointC::read(FSIStrStreamC& in)
{
    if (!FSFieldbookItemC::read(in))
        return false;
    FSFieldListC list(in);
    return fields(list);
}
