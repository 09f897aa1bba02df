#include "app/storage/FSRefLineShiftC.h"

FSRefLineShiftC::FSRefLineShiftC() : FSFieldbookItemC(FS_ITEM_REF_LINE_SHIFT) {}

bool FSRefLineShiftC::fields(FSFieldListC& fields)
{
    fields.real(m_shift1).real(m_shift2).real(m_shift3).real(m_shift4);
    return fields.isGood();
}

bool FSRefLineShiftC::write(FSOStrStreamC& out)
{
    if (!FSFieldbookItemC::write(out))
        return false;
    FSFieldListC list(out);
    return fields(list);
}

bool FSRefLineShiftC::read(FSIStrStreamC& in)
{
    if (!FSFieldbookItemC::read(in))
        return false;
    FSFieldListC list(in);
    return fields(list);
}
