#include "app/storage/FSDOEntC.h"

FSDOEntC::FSDOEntC() : FSFieldbookItemC(FS_ITEM_COGO_DISTANCE_OFFSET_ENTRY) {}

bool FSDOEntC::fields(FSFieldListC& fields)
{
    fields.text(m_lineStartId).text(m_lineEndId).text(m_pointId);
    return fields.isGood();
}

bool FSDOEntC::write(FSOStrStreamC& out)
{
    if (!FSFieldbookItemC::write(out))
        return false;
    FSFieldListC list(out);
    return fields(list);
}

bool FSDOEntC::read(FSIStrStreamC& in)
{
    if (!FSFieldbookItemC::read(in))
        return false;
    FSFieldListC list(in);
    return fields(list);
}
