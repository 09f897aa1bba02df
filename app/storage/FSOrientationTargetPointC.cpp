#include "app/storage/FSOrientationTargetPointC.h"

FSOrientationTargetPointC::FSOrientationTargetPointC() : FSFieldbookItemC(FS_ITEM_ORIENTATION_TARGET) {}

bool FSOrientationTargetPointC::fields(FSFieldListC& fields)
{
    fields.text(m_pointId)
        .text(m_code)
        .byte(m_targetKind)
        .real(m_easting)
        .real(m_northing)
        .real(m_height)
        .text(m_remark)
        .real(m_secondHeight);
    return fields.isGood();
}

bool FSOrientationTargetPointC::write(FSOStrStreamC& out)
{
    if (!FSFieldbookItemC::write(out))
        return false;
    FSFieldListC list(out);
    return fields(list);
}

bool FSOrientationTargetPointC::read(FSIStrStreamC& in)
{
    if (!FSFieldbookItemC::read(in))
        return false;
    FSFieldListC list(in);
    return fields(list);
}
