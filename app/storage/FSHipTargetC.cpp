#include "app/storage/FSHipTargetC.h"

FSHipTargetC::FSHipTargetC() : FSFieldbookItemC(FS_ITEM_HIDDEN_POINT_TARGET) {}

bool FSHipTargetC::fields(FSFieldListC& fields)
{
    fields.text(m_pointId).text(m_code).real(m_easting).real(m_northing).real(m_height);
    return fields.isGood();
}

bool FSHipTargetC::write(FSOStrStreamC& out)
{
    if (!FSFieldbookItemC::write(out))
        return false;
    FSFieldListC list(out);
    return fields(list);
}

bool FSHipTargetC::read(FSIStrStreamC& in)
{
    if (!FSFieldbookItemC::read(in))
        return false;
    FSFieldListC list(in);
    return fields(list);
}
