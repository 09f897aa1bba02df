/*
 * Saves and loads one point id with three offsets. Both write() and read() let the base class
 * handle its part first, then run the same fields(), so the two directions cannot drift apart.
 */
#include "app/storage/FS3DOffsetC.h"

FS3DOffsetC::FS3DOffsetC() : FSFieldbookItemC(FS_ITEM_3D_OFFSET) {}

bool FS3DOffsetC::fields(FSFieldListC& fields)
{
    // This order is the stored layout; changing it would make existing records read back into the
    // wrong members.
    fields.text(m_pointId).real(m_offsets[0]).real(m_offsets[1]).real(m_offsets[2]);
    return fields.isGood();
}

bool FS3DOffsetC::write(FSOStrStreamC& out)
{
    if (!FSFieldbookItemC::write(out))
        return false;
    FSFieldListC list(out);
    return fields(list);
}

bool FS3DOffsetC::read(FSIStrStreamC& in)
{
    if (!FSFieldbookItemC::read(in))
        return false;
    FSFieldListC list(in);
    return fields(list);
}
