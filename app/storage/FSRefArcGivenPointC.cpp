#include "app/storage/FSRefArcGivenPointC.h"

FSRefArcGivenPointC::FSRefArcGivenPointC() : FSFieldbookItemC(FS_ITEM_REF_ARC_GIVEN_POINT) {}

bool FSRefArcGivenPointC::fields(FSFieldListC& fields)
{
    fields.text(m_pointId).real(m_easting).real(m_northing).real(m_height);
    return fields.isGood();
}

bool FSRefArcGivenPointC::write(FSOStrStreamC& out)
{
    if (!FSFieldbookItemC::write(out))
        return false;
    FSFieldListC list(out);
    return fields(list);
}

bool FSRefArcGivenPointC::read(FSIStrStreamC& in)
{
    if (!FSFieldbookItemC::read(in))
        return false;
    FSFieldListC list(in);
    return fields(list);
}
