#include "app/storage/FSRefPlaneResultC.h"

FSRefPlaneResultC::FSRefPlaneResultC() : FSFieldbookItemC(FS_ITEM_REF_PLANE_RESULT) {}

bool FSRefPlaneResultC::fields(FSFieldListC& fields)
{
    fields.text(m_pointId).real(m_value1).real(m_value2).real(m_value3).real(m_value4).real(m_value5).real(m_value6);
    return fields.isGood();
}

bool FSRefPlaneResultC::write(FSOStrStreamC& out)
{
    if (!FSFieldbookItemC::write(out))
        return false;
    FSFieldListC list(out);
    return fields(list);
}

bool FSRefPlaneResultC::read(FSIStrStreamC& in)
{
    if (!FSFieldbookItemC::read(in))
        return false;
    FSFieldListC list(in);
    return fields(list);
}
