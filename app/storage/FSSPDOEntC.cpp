#include "app/storage/FSSPDOEntC.h"

FSSPDOEntC::FSSPDOEntC() : FSFieldbookItemC(FS_ITEM_COGO_SET_OUT_ENTRY) {}

bool FSSPDOEntC::fields(FSFieldListC& fields)
{
    fields.text(m_lineStartId).text(m_lineEndId).real(m_distance).real(m_offset);
    return fields.isGood();
}

bool FSSPDOEntC::write(FSOStrStreamC& out)
{
    if (!FSFieldbookItemC::write(out))
        return false;
    FSFieldListC list(out);
    return fields(list);
}

bool FSSPDOEntC::read(FSIStrStreamC& in)
{
    if (!FSFieldbookItemC::read(in))
        return false;
    FSFieldListC list(in);
    return fields(list);
}
