#include "app/storage/FSTieDistanceResultC.h"

FSTieDistanceResultC::FSTieDistanceResultC() : FSFieldbookItemC(FS_ITEM_TIE_DISTANCE_RESULT) {}

bool FSTieDistanceResultC::fields(FSFieldListC& fields)
{
    fields.text(m_fromPointId)
        .text(m_toPointId)
        .real(m_slopeDistance)
        .real(m_horizontalDistance)
        .real(m_heightDifference)
        .real(m_azimuth);
    return fields.isGood();
}

bool FSTieDistanceResultC::write(FSOStrStreamC& out)
{
    if (!FSFieldbookItemC::write(out))
        return false;
    FSFieldListC list(out);
    return fields(list);
}

bool FSTieDistanceResultC::read(FSIStrStreamC& in)
{
    if (!FSFieldbookItemC::read(in))
        return false;
    FSFieldListC list(in);
    return fields(list);
}
