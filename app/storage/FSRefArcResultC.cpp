#include "app/storage/FSRefArcResultC.h"

FSRefArcResultC::FSRefArcResultC() : FSFieldbookItemC(FS_ITEM_REF_ARC_RESULT) {}

bool FSRefArcResultC::fields(FSFieldListC& fields)
{
    fields.text(m_id1).text(m_id2).text(m_id3).text(m_id4).real(m_value1).real(m_value2);
    return fields.isGood();
}

bool FSRefArcResultC::write(FSOStrStreamC& out)
{
    if (!FSFieldbookItemC::write(out))
        return false;
    FSFieldListC list(out);
    return fields(list);
}

bool FSRefArcResultC::read(FSIStrStreamC& in)
{
    if (!FSFieldbookItemC::read(in))
        return false;
    FSFieldListC list(in);
    return fields(list);
}
