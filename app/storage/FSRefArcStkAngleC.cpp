#include "app/storage/FSRefArcStkAngleC.h"

FSRefArcStkAngleC::FSRefArcStkAngleC() : FSFieldbookItemC(FS_ITEM_REF_ARC_STAKE_ANGLE) {}

bool FSRefArcStkAngleC::fields(FSFieldListC& fields)
{
    fields.text(m_pointId).text(m_secondId).real(m_angle).real(m_sharedValue1).real(m_sharedValue2);
    return fields.isGood();
}

bool FSRefArcStkAngleC::write(FSOStrStreamC& out)
{
    if (!FSFieldbookItemC::write(out))
        return false;
    FSFieldListC list(out);
    return fields(list);
}

bool FSRefArcStkAngleC::read(FSIStrStreamC& in)
{
    if (!FSFieldbookItemC::read(in))
        return false;
    FSFieldListC list(in);
    return fields(list);
}
