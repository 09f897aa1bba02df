#include "app/storage/FSProjectionStoResultC.h"

FSProjectionStoResultC::FSProjectionStoResultC() : FSFieldbookItemC(FS_ITEM_PROJECTION_STAKEOUT_RESULT) {}

bool FSProjectionStoResultC::fields(FSFieldListC& fields)
{
    fields.text(m_pointId).real(m_stakeValue1).real(m_stakeValue2).real(m_stakeValue3).real(m_stakeValue4);
    return fields.isGood();
}

bool FSProjectionStoResultC::write(FSOStrStreamC& out)
{
    if (!FSFieldbookItemC::write(out))
        return false;
    FSFieldListC list(out);
    return fields(list);
}

bool FSProjectionStoResultC::read(FSIStrStreamC& in)
{
    if (!FSFieldbookItemC::read(in))
        return false;
    FSFieldListC list(in);
    return fields(list);
}
