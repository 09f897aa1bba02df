#include "app/storage/FSDOResultC.h"

FSDOResultC::FSDOResultC() : FSFieldbookItemC(FS_ITEM_COGO_DISTANCE_OFFSET_RESULT) {}

bool FSDOResultC::fields(FSFieldListC& fields)
{
    fields.text(m_pointId).real(m_easting).real(m_northing).real(m_distance).real(m_offset);
    return fields.isGood();
}

bool FSDOResultC::write(FSOStrStreamC& out)
{
    if (!FSFieldbookItemC::write(out))
        return false;
    FSFieldListC list(out);
    return fields(list);
}

bool FSDOResultC::read(FSIStrStreamC& in)
{
    if (!FSFieldbookItemC::read(in))
        return false;
    FSFieldListC list(in);
    return fields(list);
}
