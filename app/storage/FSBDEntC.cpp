/*
 * Saves and loads two point ids, an azimuth and a distance, with one fields() serving both
 * directions after the base part.
 */
#include "app/storage/FSBDEntC.h"

FSBDEntC::FSBDEntC() : FSFieldbookItemC(FS_ITEM_COGO_BEARING_DISTANCE_ENTRY) {}

bool FSBDEntC::fields(FSFieldListC& fields)
{
    // The azimuth is stored before the distance; swapped, old records would still load but with
    // the two values exchanged.
    fields.text(m_pointId1).text(m_pointId2).real(m_azimuth).real(m_distance);
    return fields.isGood();
}

bool FSBDEntC::write(FSOStrStreamC& out)
{
    if (!FSFieldbookItemC::write(out))
        return false;
    FSFieldListC list(out);
    return fields(list);
}

bool FSBDEntC::read(FSIStrStreamC& in)
{
    if (!FSFieldbookItemC::read(in))
        return false;
    FSFieldListC list(in);
    return fields(list);
}
