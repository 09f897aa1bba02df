#include "app/storage/FSRefArcRadiusC.h"

FSRefArcRadiusC::FSRefArcRadiusC() : FSFieldbookItemC(FS_ITEM_REF_ARC_RADIUS) {}

bool FSRefArcRadiusC::fields(FSFieldListC& fields)
{
    fields.real(m_radius);
    return fields.isGood();
}

bool FSRefArcRadiusC::write(FSOStrStreamC& out)
{
    if (!FSFieldbookItemC::write(out))
        return false;
    FSFieldListC list(out);
    return fields(list);
}

bool FSRefArcRadiusC::read(FSIStrStreamC& in)
{
    if (!FSFieldbookItemC::read(in))
        return false;
    FSFieldListC list(in);
    return fields(list);
}
