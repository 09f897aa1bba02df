#include "app/storage/FSStakeoutHeightResultC.h"

FSStakeoutHeightResultC::FSStakeoutHeightResultC() : FSFieldbookItemC(FS_ITEM_STAKEOUT_HEIGHT_RESULT) {}

bool FSStakeoutHeightResultC::fields(FSFieldListC& fields)
{
    fields.real(m_resultValue);
    return fields.isGood();
}

bool FSStakeoutHeightResultC::write(FSOStrStreamC& out)
{
    if (!FSFieldbookItemC::write(out))
        return false;
    FSFieldListC list(out);
    return fields(list);
}

bool FSStakeoutHeightResultC::read(FSIStrStreamC& in)
{
    if (!FSFieldbookItemC::read(in))
        return false;
    m_pointId[0] = '\0'; // not part of the stored record
    FSFieldListC list(in);
    return fields(list);
}
