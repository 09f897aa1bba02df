#include "app/storage/FSStakeoutHeightC.h"

FSStakeoutHeightC::FSStakeoutHeightC() : FSFieldbookItemC(FS_ITEM_STAKEOUT_HEIGHT) {}

bool FSStakeoutHeightC::fields(FSFieldListC& fields)
{
    fields.real(m_firstValue).text(m_pointId).real(m_secondValue);
    return fields.isGood();
}

bool FSStakeoutHeightC::write(FSOStrStreamC& out)
{
    if (!FSFieldbookItemC::write(out))
        return false;
    FSFieldListC list(out);
    return fields(list);
}

bool FSStakeoutHeightC::read(FSIStrStreamC& in)
{
    if (!FSFieldbookItemC::read(in))
        return false;
    FSFieldListC list(in);
    return fields(list);
}
