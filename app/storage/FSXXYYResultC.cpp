#include "app/storage/FSXXYYResultC.h"

FSXXYYResultC::FSXXYYResultC() : FSFieldbookItemC(FS_ITEM_COGO_TWO_POINT_RESULT) {}

bool FSXXYYResultC::fields(FSFieldListC& fields)
{
    fields.text(m_taskLabel).text(m_pointId1).real(m_easting1).real(m_northing1).text(m_pointId2).real(m_easting2).real(m_northing2);
    return fields.isGood();
}

bool FSXXYYResultC::write(FSOStrStreamC& out)
{
    if (!FSFieldbookItemC::write(out))
        return false;
    FSFieldListC list(out);
    return fields(list);
}

bool FSXXYYResultC::read(FSIStrStreamC& in)
{
    if (!FSFieldbookItemC::read(in))
        return false;
    FSFieldListC list(in);
    return fields(list);
}
