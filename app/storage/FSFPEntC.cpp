#include "app/storage/FSFPEntC.h"

FSFPEntC::FSFPEntC() : FSFieldbookItemC(FS_ITEM_COGO_FOUR_POINT_ENTRY) {}

bool FSFPEntC::fields(FSFieldListC& fields)
{
    fields.text(m_pointId1).text(m_pointId2).text(m_pointId3).text(m_pointId4).real(m_offset1).real(m_offset2).text(m_taskLabel);
    return fields.isGood();
}

bool FSFPEntC::write(FSOStrStreamC& out)
{
    if (!FSFieldbookItemC::write(out))
        return false;
    FSFieldListC list(out);
    return fields(list);
}

bool FSFPEntC::read(FSIStrStreamC& in)
{
    if (!FSFieldbookItemC::read(in))
        return false;
    FSFieldListC list(in);
    return fields(list);
}
