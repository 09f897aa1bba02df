#include "app/storage/FSRefArcStkArcC.h"

FSRefArcStkArcC::FSRefArcStkArcC() : FSFieldbookItemC(FS_ITEM_REF_ARC_STAKE_ARC) {}

bool FSRefArcStkArcC::fields(FSFieldListC& fields)
{
    fields.text(m_pointId).text(m_secondId).real(m_arcLength).real(m_sharedValue1).real(m_sharedValue2);
    return fields.isGood();
}

bool FSRefArcStkArcC::write(FSOStrStreamC& out)
{
    if (!FSFieldbookItemC::write(out))
        return false;
    FSFieldListC list(out);
    return fields(list);
}

bool FSRefArcStkArcC::read(FSIStrStreamC& in)
{
    if (!FSFieldbookItemC::read(in))
        return false;
    FSFieldListC list(in);
    return fields(list);
}
