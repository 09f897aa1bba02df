#include "app/storage/FSR2dStakeResultC.h"

FSR2dStakeResultC::FSR2dStakeResultC() : FSFieldbookItemC(FS_ITEM_ROAD2D_STAKE_RESULT) {}

bool FSR2dStakeResultC::fields(FSFieldListC& fields)
{
    fields.text(m_pointId).real(m_resultValue1).real(m_resultValue2).real(m_resultValue3).real(m_resultValue4).real(m_resultValue5).real(m_resultValue6);
    return fields.isGood();
}

bool FSR2dStakeResultC::write(FSOStrStreamC& out)
{
    if (!FSFieldbookItemC::write(out))
        return false;
    FSFieldListC list(out);
    return fields(list);
}

bool FSR2dStakeResultC::read(FSIStrStreamC& in)
{
    if (!FSFieldbookItemC::read(in))
        return false;
    FSFieldListC list(in);
    return fields(list);
}
