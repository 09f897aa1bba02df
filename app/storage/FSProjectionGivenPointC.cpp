#include "app/storage/FSProjectionGivenPointC.h"

FSProjectionGivenPointC::FSProjectionGivenPointC() : FSFieldbookItemC(FS_ITEM_PROJECTION_GIVEN_POINT) {}

bool FSProjectionGivenPointC::fields(FSFieldListC& fields)
{
    fields.text(m_pointId).real(m_easting).real(m_northing).real(m_height);
    return fields.isGood();
}

bool FSProjectionGivenPointC::write(FSOStrStreamC& out)
{
    if (!FSFieldbookItemC::write(out))
        return false;
    FSFieldListC list(out);
    return fields(list);
}

bool FSProjectionGivenPointC::read(FSIStrStreamC& in)
{
    if (!FSFieldbookItemC::read(in))
        return false;
    FSFieldListC list(in);
    return fields(list);
}
