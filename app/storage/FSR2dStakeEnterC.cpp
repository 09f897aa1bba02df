#include "app/storage/FSR2dStakeEnterC.h"

FSR2dStakeEnterC::FSR2dStakeEnterC() : FSFieldbookItemC(FS_ITEM_ROAD2D_STAKE_ENTRY) {}

bool FSR2dStakeEnterC::fields(FSFieldListC& fields)
{
    fields.real(m_chainage).real(m_stakeValue2).real(m_stakeValue3).real(m_stakeValue4).real(m_stakeValue5);
    return fields.isGood();
}

bool FSR2dStakeEnterC::write(FSOStrStreamC& out)
{
    if (!FSFieldbookItemC::write(out))
        return false;
    FSFieldListC list(out);
    return fields(list);
}

bool FSR2dStakeEnterC::read(FSIStrStreamC& in)
{
    if (!FSFieldbookItemC::read(in))
        return false;
    FSFieldListC list(in);
    return fields(list);
}
