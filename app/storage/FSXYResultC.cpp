#include "app/storage/FSXYResultC.h"

FSXYResultC::FSXYResultC() : FSFieldbookItemC(FS_ITEM_COGO_POINT_RESULT) {}

bool FSXYResultC::fields(FSFieldListC& fields)
{
    fields.text(m_pointId).text(m_taskLabel).real(m_easting).real(m_northing);
    return fields.isGood();
}

bool FSXYResultC::write(FSOStrStreamC& out)
{
    if (!FSFieldbookItemC::write(out))
        return false;
    FSFieldListC list(out);
    return fields(list);
}

bool FSXYResultC::read(FSIStrStreamC& in)
{
    if (!FSFieldbookItemC::read(in))
        return false;
    FSFieldListC list(in);
    return fields(list);
}
