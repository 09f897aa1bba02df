#include "app/storage/FSProjectionProPointC.h"

FSProjectionProPointC::FSProjectionProPointC() : FSFieldbookItemC(FS_ITEM_PROJECTION_POINT) {}

bool FSProjectionProPointC::fields(FSFieldListC& fields)
{
    fields.text(m_pointId).real(m_easting).real(m_northing).real(m_height);
    return fields.isGood();
}

bool FSProjectionProPointC::write(FSOStrStreamC& out)
{
    if (!FSFieldbookItemC::write(out))
        return false;
    FSFieldListC list(out);
    return fields(list);
}

bool FSProjectionProPointC::read(FSIStrStreamC& in)
{
    if (!FSFieldbookItemC::read(in))
        return false;
    FSFieldListC list(in);
    return fields(list);
}
