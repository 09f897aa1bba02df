/*
 * Saves and loads the outcome of staking one point: its id, two heights and three differences. The
 * base part goes first, and fields() then fixes one order for both directions.
 */
#include "app/storage/FSCOGOStoResultC.h"

FSCOGOStoResultC::FSCOGOStoResultC() : FSFieldbookItemC(FS_ITEM_COGO_STAKEOUT_RESULT) {}

bool FSCOGOStoResultC::fields(FSFieldListC& fields)
{
    // Five reals in a row are told apart by position alone, so keep the order.
    fields.text(m_pointId).real(m_designHeight).real(m_targetHeight).real(m_distanceDifference).real(m_heightDifference).real(m_angleDifference);
    return fields.isGood();
}

bool FSCOGOStoResultC::write(FSOStrStreamC& out)
{
    if (!FSFieldbookItemC::write(out))
        return false;
    FSFieldListC list(out);
    return fields(list);
}

bool FSCOGOStoResultC::read(FSIStrStreamC& in)
{
    if (!FSFieldbookItemC::read(in))
        return false;
    FSFieldListC list(in);
    return fields(list);
}
