#include "app/storage/FSRefLineOffsetC.h"

FSRefLineOffsetC::FSRefLineOffsetC() : FSFieldbookItemC(FS_ITEM_REF_LINE_OFFSET) {}

bool FSRefLineOffsetC::fields(FSFieldListC& fields)
{
    fields.text(m_pointId).real(m_value1).real(m_value2).real(m_value3);
    return fields.isGood();
}

bool FSRefLineOffsetC::write(FSOStrStreamC& out)
{
    if (!FSFieldbookItemC::write(out))
        return false;
    FSFieldListC list(out);
    return fields(list);
}

bool FSRefLineOffsetC::read(FSIStrStreamC& in)
{
    if (!FSFieldbookItemC::read(in))
        return false;
    FSFieldListC list(in);
    return fields(list);
}
