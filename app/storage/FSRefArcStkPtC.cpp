#include "app/storage/FSRefArcStkPtC.h"

FSRefArcStkPtC::FSRefArcStkPtC() : FSFieldbookItemC(FS_ITEM_REF_ARC_STAKE_POINT) {}

bool FSRefArcStkPtC::fields(FSFieldListC& fields)
{
    fields.text(m_pointId).real(m_modeValue).real(m_sharedValue1).real(m_sharedValue2);
    return fields.isGood();
}

bool FSRefArcStkPtC::write(FSOStrStreamC& out)
{
    if (!FSFieldbookItemC::write(out))
        return false;
    FSFieldListC list(out);
    return fields(list);
}

bool FSRefArcStkPtC::read(FSIStrStreamC& in)
{
    if (!FSFieldbookItemC::read(in))
        return false;
    FSFieldListC list(in);
    return fields(list);
}
