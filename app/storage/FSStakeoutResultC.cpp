#include "app/storage/FSStakeoutResultC.h"

FSStakeoutResultC::FSStakeoutResultC() : FSFieldbookItemC(FS_ITEM_STAKEOUT_RESULT) {}

bool FSStakeoutResultC::fields(FSFieldListC& fields)
{
    fields.real(m_deltaEasting).real(m_deltaNorthing).real(m_deltaHeight);
    return fields.isGood();
}

bool FSStakeoutResultC::write(FSOStrStreamC& out)
{
    if (!FSFieldbookItemC::write(out))
        return false;
    FSFieldListC list(out);
    return fields(list);
}

bool FSStakeoutResultC::read(FSIStrStreamC& in)
{
    if (!FSFieldbookItemC::read(in))
        return false;
    FSFieldListC list(in);
    return fields(list);
}
