#include "app/storage/FSRefLineResultC.h"

FSRefLineResultC::FSRefLineResultC() : FSFieldbookItemC(FS_ITEM_REF_LINE_RESULT) {}

bool FSRefLineResultC::fields(FSFieldListC& fields)
{
    fields.text(m_pointId).real(m_result1).real(m_result2).real(m_result3).real(m_result4).real(m_result5).real(m_result6);
    return fields.isGood();
}

bool FSRefLineResultC::write(FSOStrStreamC& out)
{
    if (!FSFieldbookItemC::write(out))
        return false;
    FSFieldListC list(out);
    return fields(list);
}

bool FSRefLineResultC::read(FSIStrStreamC& in)
{
    if (!FSFieldbookItemC::read(in))
        return false;
    FSFieldListC list(in);
    return fields(list);
}
