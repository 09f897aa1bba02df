#include "app/storage/FSRefArcCenterPointResultC.h"

FSRefArcCenterPointResultC::FSRefArcCenterPointResultC() : FSFieldbookItemC(FS_ITEM_REF_ARC_CENTER_RESULT) {}

bool FSRefArcCenterPointResultC::fields(FSFieldListC& fields)
{
    fields.real(m_easting).real(m_northing).real(m_height);
    return fields.isGood();
}

bool FSRefArcCenterPointResultC::write(FSOStrStreamC& out)
{
    if (!FSFieldbookItemC::write(out))
        return false;
    FSFieldListC list(out);
    return fields(list);
}

bool FSRefArcCenterPointResultC::read(FSIStrStreamC& in)
{
    if (!FSFieldbookItemC::read(in))
        return false;
    FSFieldListC list(in);
    return fields(list);
}
