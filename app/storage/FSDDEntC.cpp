#include "app/storage/FSDDEntC.h"

FSDDEntC::FSDDEntC() : FSFieldbookItemC(FS_ITEM_COGO_DISTANCE_DISTANCE_ENTRY) {}

bool FSDDEntC::fields(FSFieldListC& fields)
{
    fields.text(m_pointId1).text(m_pointId2).real(m_distance1).real(m_distance2);
    return fields.isGood();
}

bool FSDDEntC::write(FSOStrStreamC& out)
{
    if (!FSFieldbookItemC::write(out))
        return false;
    FSFieldListC list(out);
    return fields(list);
}

bool FSDDEntC::read(FSIStrStreamC& in)
{
    if (!FSFieldbookItemC::read(in))
        return false;
    FSFieldListC list(in);
    return fields(list);
}
