#include "app/storage/FSProjectionResultC.h"

FSProjectionResultC::FSProjectionResultC() : FSFieldbookItemC(FS_ITEM_PROJECTION_RESULT) {}

bool FSProjectionResultC::fields(FSFieldListC& fields)
{
    fields.text(m_pointId).real(m_footEasting).real(m_footNorthing).real(m_footHeight).real(m_along).real(m_offset).real(m_heightDifference);
    return fields.isGood();
}

bool FSProjectionResultC::write(FSOStrStreamC& out)
{
    if (!FSFieldbookItemC::write(out))
        return false;
    FSFieldListC list(out);
    return fields(list);
}

bool FSProjectionResultC::read(FSIStrStreamC& in)
{
    if (!FSFieldbookItemC::read(in))
        return false;
    FSFieldListC list(in);
    return fields(list);
}
