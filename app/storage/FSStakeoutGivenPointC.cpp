#include "app/storage/FSStakeoutGivenPointC.h"

FSStakeoutGivenPointC::FSStakeoutGivenPointC() : FSFieldbookItemC(FS_ITEM_STAKEOUT_GIVEN_POINT) {}

bool FSStakeoutGivenPointC::fields(FSFieldListC& fields)
{
    fields.text(m_pointId).real(m_easting).real(m_northing).real(m_height);
    return fields.isGood();
}

bool FSStakeoutGivenPointC::write(FSOStrStreamC& out)
{
    if (!FSFieldbookItemC::write(out))
        return false;
    FSFieldListC list(out);
    return fields(list);
}

bool FSStakeoutGivenPointC::read(FSIStrStreamC& in)
{
    if (!FSFieldbookItemC::read(in))
        return false;
    FSFieldListC list(in);
    return fields(list);
}
