#include "app/storage/FSRefLineGivenPointC.h"

FSRefLineGivenPointC::FSRefLineGivenPointC() : FSFieldbookItemC(FS_ITEM_REF_LINE_GIVEN_POINT) {}

bool FSRefLineGivenPointC::fields(FSFieldListC& fields)
{
    fields.text(m_pointId).real(m_easting).real(m_northing).real(m_height);
    return fields.isGood();
}

bool FSRefLineGivenPointC::write(FSOStrStreamC& out)
{
    if (!FSFieldbookItemC::write(out))
        return false;
    FSFieldListC list(out);
    return fields(list);
}

bool FSRefLineGivenPointC::read(FSIStrStreamC& in)
{
    if (!FSFieldbookItemC::read(in))
        return false;
    FSFieldListC list(in);
    return fields(list);
}
